// Reading a typical application's Info.plist (XML and binary) and a 200-entry UTF-16 strings file:
// what a scan pays per bundle.
#include "Host/PropertyList.h"

#include <benchmark/benchmark.h>

#include <QStringEncoder>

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

} // namespace
