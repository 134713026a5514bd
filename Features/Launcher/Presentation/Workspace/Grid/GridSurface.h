#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

// Shows the grid in its navigation mode: the paged content or the scrolling one, each built afresh
// by its builder when the strategy changes (the old content is destroyed), so a mode starts clean.
class GridSurface : public QWidget {
    Q_OBJECT

public:
    enum class Strategy { paged, scrolling };
    using Builder = std::function<QWidget*(QWidget* parent)>;

    GridSurface(Builder paged, Builder scrolling, QWidget* parent = nullptr);

    // Builds the content on the first call and on every change.
    void setStrategy(Strategy strategy);
    std::optional<Strategy> strategy() const { return m_strategy; }
    QWidget* content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Builder m_paged;
    Builder m_scrolling;
    std::optional<Strategy> m_strategy;
    QPointer<QWidget> m_content;
};
