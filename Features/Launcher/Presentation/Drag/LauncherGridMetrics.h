#pragma once

#include <QObject>
#include <QSizeF>

// The laid-out geometry of the launcher grid, written by the grid after each layout pass and read by
// the folder views, the page dots and the paging width. Every field has a setter that stores an
// equal value silently and announces `changed()` for a different one.
class LauncherGridMetrics : public QObject {
    Q_OBJECT

public:
    struct Values {
        QSizeF containerSize{0, 0};
        double columnWidth = 0;
        double appHeight = 0;
        double iconSize = 0;
        double pageGap = 0;
        double labelFontSize = 13;
        double labelHeight = 0;
        double labelGap = 0;
        double contentPadding = 0;
        double columnSpacing = 0;
        double rowSpacing = 0;
        int columns = 7;
        double scale = 1;

        friend bool operator==(const Values&, const Values&) = default;
    };

    using QObject::QObject;

    const Values& values() const { return m_values; }
    QSizeF containerSize() const { return m_values.containerSize; }
    double columnWidth() const { return m_values.columnWidth; }
    double appHeight() const { return m_values.appHeight; }
    double iconSize() const { return m_values.iconSize; }
    double pageGap() const { return m_values.pageGap; }
    double labelFontSize() const { return m_values.labelFontSize; }
    double labelHeight() const { return m_values.labelHeight; }
    double labelGap() const { return m_values.labelGap; }
    double contentPadding() const { return m_values.contentPadding; }
    double columnSpacing() const { return m_values.columnSpacing; }
    double rowSpacing() const { return m_values.rowSpacing; }
    int columns() const { return m_values.columns; }
    double scale() const { return m_values.scale; }
    // One page and the gap to the next: the distance the row moves per page.
    double pageStride() const { return m_values.containerSize.width() + m_values.pageGap; }

    void setContainerSize(QSizeF value) { write(m_values.containerSize, value); }
    void setColumnWidth(double value) { write(m_values.columnWidth, value); }
    void setAppHeight(double value) { write(m_values.appHeight, value); }
    void setIconSize(double value) { write(m_values.iconSize, value); }
    void setPageGap(double value) { write(m_values.pageGap, value); }
    void setLabelFontSize(double value) { write(m_values.labelFontSize, value); }
    void setLabelHeight(double value) { write(m_values.labelHeight, value); }
    void setLabelGap(double value) { write(m_values.labelGap, value); }
    void setContentPadding(double value) { write(m_values.contentPadding, value); }
    void setColumnSpacing(double value) { write(m_values.columnSpacing, value); }
    void setRowSpacing(double value) { write(m_values.rowSpacing, value); }
    void setColumns(int value) { write(m_values.columns, value); }
    void setScale(double value) { write(m_values.scale, value); }

    // Writes every field through its setter, in the order of `Values`.
    void capture(const Values& values);

Q_SIGNALS:
    void changed();

private:
    template <typename T> void write(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        Q_EMIT changed();
    }

    Values m_values;
};
