#pragma once

// Timing helpers of the benchmarks that paint: samples in milliseconds, their 95th percentile, and the
// paint of a widget into an image as the window's backing store would take it.
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <vector>

inline double p95(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[size_t(double(samples.size() - 1) * 0.95)];
}

inline double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline void paint(QWidget& widget, QImage& target) {
    target.fill(Qt::transparent);
    widget.render(&target);
}
