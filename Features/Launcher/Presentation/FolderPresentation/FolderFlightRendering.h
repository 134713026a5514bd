#pragma once

// The renderer of the folder flight: redraws the flight for a progress. The folder presentation
// sends it every published progress while it is attached; a renderer detaches itself before it goes.
class FolderFlightRendering {
public:
    virtual ~FolderFlightRendering() = default;
    virtual void apply(double progress) = 0;
};
