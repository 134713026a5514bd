#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class FolderPresentationController;

// Builds the folder panel only while the presentation shows the grid (progress at least 0.9) and
// destroys it when the grid stops being shown, so the panel's start and end run with the reveal.
class GridMountGate : public QObject {
    Q_OBJECT

public:
    using Build = std::function<QWidget*()>;

    GridMountGate(FolderPresentationController& presentation, Build build, QObject* parent = nullptr);
    ~GridMountGate() override;

    QWidget* content() const { return m_content; }

Q_SIGNALS:
    void contentChanged();

private:
    void update();

    FolderPresentationController& m_presentation;
    Build m_build;
    QPointer<QWidget> m_content;
};
