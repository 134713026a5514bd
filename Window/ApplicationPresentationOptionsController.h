#pragma once

#include "Host/PresentationOptions.h"

#include <functional>
#include <optional>

class PresentationOptionsHost;

// Applies presentation options to the application without repeating itself: equal options are
// applied again only when the last application happened while the application was inactive and it
// is active now. Main thread.
class ApplicationPresentationOptionsController {
public:
    // `isApplicationActive` defaults to the application state being active.
    explicit ApplicationPresentationOptionsController(PresentationOptionsHost& host,
                                                      std::function<bool()> isApplicationActive = {});

    void apply(PresentationOptions options);

private:
    PresentationOptionsHost& m_host;
    std::function<bool()> m_isApplicationActive;
    std::optional<PresentationOptions> m_lastApplied;
    bool m_lastApplyWasActive = false;
};
