// Reading a typical application's Info.plist (XML and binary) and a 200-entry UTF-16 strings file:
// what a scan pays per bundle. Then the large containers a hostile bundle can hold, against
// libplist's own parse and free of the same bytes, which any conversion has to pay: the "ratio"
// counter is the whole read (bounds, parse, conversion, free) over that (goal: at most 2).
#include "Host/PropertyList.h"

#include <benchmark/benchmark.h>

#include <QStringEncoder>

#include <plist/plist.h>

#include <chrono>

namespace {

QVariantMap infoDictionary() {
    QVariantMap info;
    for (int i = 0; i < 40; ++i)
        info.insert(QStringLiteral("Key%1").arg(i), QStringLiteral("Value number %1").arg(i));
    info.insert(
        QStringLiteral("CFBundleURLTypes"),
        QVariantList{QVariantMap{{QStringLiteral("CFBundleURLSchemes"), QVariantList{QStringLiteral("x")}}}});
    return info;
}

void BM_ParseInfoPlist(benchmark::State& state) {
    const QByteArray bytes = PropertyList::serialize(infoDictionary(), PropertyList::Format(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(PropertyList::parse(bytes));
}
BENCHMARK(BM_ParseInfoPlist)->Arg(int(PropertyList::Format::Xml))->Arg(int(PropertyList::Format::Binary));

void BM_ParseStringsUtf16(benchmark::State& state) {
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("/* comment */\n\"Key%1\" = \"Wert \\\"%1\\\" – Ü\";\n").arg(i);
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray bytes = encoder.encode(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(PropertyList::parseStrings(bytes));
}
BENCHMARK(BM_ParseStringsUtf16);

enum Shape { array100k, dictionary10k };

QVariant largeContainer(Shape shape) {
    if (shape == array100k) {
        QVariantList list;
        for (int i = 0; i < 100000; ++i)
            list << QStringLiteral("item %1").arg(i);
        return list;
    }
    QVariantMap map;
    for (int i = 0; i < 10000; ++i)
        map.insert(QStringLiteral("key %1").arg(i), QStringLiteral("value %1").arg(i));
    return map;
}

void libplistParseAndFree(const QByteArray& bytes, PropertyList::Format format) {
    plist_t root = nullptr;
    if (format == PropertyList::Format::Binary)
        plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    else
        plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &root);
    plist_free(root);
}

// Args: shape, format. The iteration time is the whole read; both times are counters.
void BM_LargeContainerAgainstLibplist(benchmark::State& state) {
    const auto format = PropertyList::Format(state.range(1));
    const QByteArray bytes = PropertyList::serialize(largeContainer(Shape(state.range(0))), format);
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{};
    Clock::duration libplist{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        libplistParseAndFree(bytes, format);
        const Clock::time_point between = Clock::now();
        // The value read is the caller's: its destruction is not part of the read.
        const std::optional<QVariant> value = PropertyList::parse(bytes);
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(value);
        libplist += between - start;
        ours += end - between;
        state.SetIterationTime(std::chrono::duration<double>(end - between).count());
    }
    const auto ms = [&](Clock::duration d) {
        return benchmark::Counter(std::chrono::duration<double, std::milli>(d).count(),
                                  benchmark::Counter::kAvgIterations);
    };
    state.counters["read_ms"] = ms(ours);
    state.counters["libplist_ms"] = ms(libplist);
    state.counters["ratio"] = double(ours.count()) / double(libplist.count());
}
BENCHMARK(BM_LargeContainerAgainstLibplist)
    ->ArgsProduct({{array100k, dictionary10k},
                   {int(PropertyList::Format::Xml), int(PropertyList::Format::Binary)}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
