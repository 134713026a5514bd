#pragma once

#include <QObject>
#include <QSizeF>

// The laid-out geometry of the launcher grid, written by the grid after each layout pass and read by
// the drag engine, the page dots and the paging width. All zero until the first capture.
class LauncherGridMetrics : public QObject {
    Q_OBJECT

public:
    struct Values {
        QSizeF containerSize{0, 0};
        double columnWidth = 0;
        double appHeight = 0;
        double iconSize = 0;
        double pageGap = 0;
        double labelFontSize = 0;
        double labelHeight = 0;
        double labelGap = 0;
        double contentPadding = 0;
        double columnSpacing = 0;
        double rowSpacing = 0;
        int columns = 0;
        double scale = 0;

        friend bool operator==(const Values&, const Values&) = default;
    };

    using QObject::QObject;

    const Values& values() const { return m_values; }
    QSizeF containerSize() const { return m_values.containerSize; }
    double iconSize() const { return m_values.iconSize; }
    double pageGap() const { return m_values.pageGap; }
    double labelFontSize() const { return m_values.labelFontSize; }
    // One page and the gap to the next: the distance the row moves per page.
    double pageStride() const { return m_values.containerSize.width() + m_values.pageGap; }

    // Stores the new geometry; observers hear of it only when a value differs.
    void capture(const Values& values);

Q_SIGNALS:
    void changed();

private:
    Values m_values;
};
