/*
 * Writes property lists and reads them back as XML and binary, parses strings tables, and checks
 * that damaged, too deep or cyclic input is refused. Static helpers build binary lists byte by
 * byte, since a value tree could not express a cycle or a bad reference. They refer to objects by
 * their position in the list given to binaryPlist, so the order of that list is part of each case.
 * Refusal shows as an empty optional, which the tests keep apart from an empty result.
 */
#include "Host/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

class tst_PropertyList : public QObject {
    Q_OBJECT

    static QVariantMap sample() {
        // One value of each kind the round trip has to preserve. The date is in UTC with whole
        // seconds because XML property lists store no fractions. The blob's length is given
        // explicitly, as its first byte is zero and would otherwise end the literal.
        return {
            {QStringLiteral("name"), QStringLiteral("Notes 笔记")},
            {QStringLiteral("count"), qlonglong(42)},
            {QStringLiteral("ratio"), 0.5},
            {QStringLiteral("on"), true},
            {QStringLiteral("blob"), QByteArray("\x00\x01\xfe", 3)},
            {QStringLiteral("when"), QDateTime(QDate(2026, 12, 17), QTime(9, 19, 48), QTimeZone::utc())},
            {QStringLiteral("list"), QVariantList{QStringLiteral("a"), qlonglong(1)}},
            {QStringLiteral("nested"), QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}}},
        };
    }

    // The arrays hold nothing but each other: depth 2 gives <array><array></array></array> inside
    // the plist element.
    static QByteArray nestedXml(int depth) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + QByteArray("<array>").repeated(depth) +
               QByteArray("</array>").repeated(depth) + "</plist>";
    }

    // A binary property list of these objects, the first at the top; references are two bytes.
    static QByteArray binaryPlist(const QList<QByteArray>& objects) {
        QByteArray bytes("bplist00");
        QByteArray table;
        // Each offset is noted before its object is appended. The header takes 8 bytes, so the
        // first object is at 8, and if it is 5 bytes long the second is at 13.
        for (const QByteArray& object : objects) {
            table += bigEndian(quint64(bytes.size()), 4);
            bytes += object;
        }
        const quint64 tableAt = quint64(bytes.size());
        // The trailer is 32 bytes: six zeros, the offset width, the reference width, the object
        // count, the root's index 0 and the table's position. The widths 4 and 2 have to match
        // what the loop above and the object builders write.
        return bytes + table + QByteArray(6, 0) + char(4) + char(2) + bigEndian(quint64(objects.size()), 8) +
               bigEndian(0, 8) + bigEndian(tableAt, 8);
    }

    // Fills the bytes from the last to the first, taking the lowest eight bits each time: 1000 in
    // two bytes becomes 03 e8. Bits that do not fit the width are dropped.
    static QByteArray bigEndian(quint64 value, int width) {
        QByteArray bytes(width, 0);
        for (int i = width - 1; i >= 0; --i, value >>= 8)
            bytes[i] = char(value & 0xff);
        return bytes;
    }

    // Up to 14 references, the count sits in the marker's low half, so three give a3. From 15 on,
    // that half is all ones and the count follows as a two-byte integer: 1000 references start
    // with af 11 03 e8.
    static QByteArray arrayOf(const QList<int>& refs) {
        QByteArray object = refs.size() < 15 ? QByteArray(1, char(0xa0 | refs.size()))
                                             : "\xaf\x11" + bigEndian(quint64(refs.size()), 2);
        for (int ref : refs)
            object += bigEndian(quint64(ref), 2);
        return object;
    }

    // An ASCII string object of fewer than 15 characters.
    static QByteArray asciiString(const QByteArray& text) { return char(0x50 | text.size()) + text; }

    // A UTF-16 string object of fewer than 15 code units.
    static QByteArray utf16String(const QString& text) {
        // The marker counts code units, not bytes: "é中" becomes 62 00 e9 4e 2d.
        QByteArray object(1, char(0x60 | text.size()));
        for (const QChar c : text)
            object += bigEndian(c.unicode(), 2);
        return object;
    }

    // A dictionary object of fewer than 15 entries: key references, then value references.
    static QByteArray dictionaryOf(const QList<std::pair<int, int>>& entries) {
        // Keys and values are gathered apart because the format stores all key references before
        // the first value reference. The single entry {1, 2} becomes d1 00 01 00 02.
        QByteArray keys;
        QByteArray values;
        for (const auto& [key, value] : entries) {
            keys += bigEndian(quint64(key), 2);
            values += bigEndian(quint64(value), 2);
        }
        return char(0xd0 | entries.size()) + keys + values;
    }

    // Each object an array of `width` references to the next, down to `depth`, then a string.
    static QByteArray chainedArrays(int depth, int width) {
        // Array i sits at index i and points only at i + 1, so the string appended last has index
        // `depth`. The file grows with depth times width, but its expanded tree with width to the
        // power of depth.
        QList<QByteArray> objects;
        for (int i = 0; i < depth; ++i)
            objects << arrayOf(QList<int>(width, i + 1));
        return binaryPlist(objects << asciiString("x"));
    }

private Q_SLOTS:
    void xmlAndBinaryRoundTrip_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("xml") << int(PropertyList::Format::Xml);
        QTest::newRow("binary") << int(PropertyList::Format::Binary);
    }

    void xmlAndBinaryRoundTrip() {
        QFETCH(int, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Info.plist"));
        QVERIFY(PropertyList::write(path, sample(), PropertyList::Format(format)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Looks at the bytes on disk, because a writer that ignored the format would still pass
        // the round trip. peek leaves the read position where it was.
        QCOMPARE(file.peek(6) == "bplist", format == int(PropertyList::Format::Binary));
        const std::optional<QVariant> read = PropertyList::read(path);
        QVERIFY(read);
        QCOMPARE(read->toMap(), sample());

        // Some keys alone, converted as the whole tree converts them; missing keys stay absent.
        file.seek(0);
        // A refusal becomes an empty map, so it fails the comparison below and is never
        // dereferenced.
        const QVariantMap some =
            PropertyList::parseDictionary(file.readAll(), {QStringLiteral("name"), QStringLiteral("nested"),
                                                           QStringLiteral("missing"), QStringLiteral("list")})
                .value_or(QVariantMap());
        QCOMPARE(some, (QVariantMap{{QStringLiteral("name"), sample().value(QStringLiteral("name"))},
                                    {QStringLiteral("nested"), sample().value(QStringLiteral("nested"))},
                                    {QStringLiteral("list"), sample().value(QStringLiteral("list"))}}));
    }

    void onlyADictionaryGivesKeys_data() {
        QTest::addColumn<QByteArray>("bytes");
        // "name" is an element here, not a key. A root that is no dictionary has to give no
        // result, and not an empty map.
        QTest::newRow("array root") << PropertyList::serialize(QVariantList{QStringLiteral("name")},
                                                               PropertyList::Format::Xml);
        // "a" is among the keys asked for, but the text ends before its value, and no partial
        // dictionary may come back.
        QTest::newRow("truncated xml") << QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a</key>");
        QTest::newRow("too deep") << nestedXml(600);
        QTest::newRow("empty") << QByteArray();
    }

    void onlyADictionaryGivesKeys() {
        QFETCH(QByteArray, bytes);
        QVERIFY(!PropertyList::parseDictionary(bytes, {QStringLiteral("a"), QStringLiteral("name")}));
    }

    void garbageIsNoPlist_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("hello world");
        QTest::newRow("truncated xml") << QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a</key>");
        // Eleven bytes have the right signature but leave no room for the 32-byte trailer.
        QTest::newRow("binary header only") << QByteArray("bplist00\x01\x02\x03", 11);
        QTest::newRow("random bytes") << QByteArray("\x89PNG\r\n\x1a\n\x00\x00\xff\xfe", 12);
    }

    void garbageIsNoPlist() {
        QFETCH(QByteArray, bytes);
        QVERIFY(!PropertyList::parse(bytes));
    }

    // What a hostile bundle can put in a small file: nesting that overflowed the stack in libplist's
    // free, references that expand without end, a cycle. Each case must also finish quickly.
    void nestingAndExpansionAreBounded_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        // For both formats 500 levels must be accepted and 10,000 refused, so any change to the
        // limit has to stay between the two.
        QTest::newRow("xml 500 deep") << nestedXml(500) << true;
        QTest::newRow("xml 10,000 deep") << nestedXml(10000) << false;
        QTest::newRow("xml 300,000 deep") << nestedXml(300000) << false;
        QTest::newRow("binary 500 deep") << chainedArrays(500, 1) << true;
        QTest::newRow("binary 10,000 deep") << chainedArrays(10000, 1) << false;
        // Sharing alone is no reason to refuse: one string referenced 1,000 times is simply an
        // array of 1,000 elements.
        QTest::newRow("binary string shared 1,000 times") << chainedArrays(1, 1000) << true;
        // 41 small objects, but two references per level would expand to 2^40 strings, so the
        // parser has to stop long before it has built them.
        QTest::newRow("binary arrays shared down 40 levels") << chainedArrays(40, 2) << false;
        // Object 0 holds object 1, which holds object 0 again, so following the references would
        // never end.
        QTest::newRow("binary cycle") << binaryPlist({arrayOf({1}), arrayOf({0})}) << false;
        QTest::newRow("binary reference out of range") << binaryPlist({arrayOf({7})}) << false;
    }

    void nestingAndExpansionAreBounded() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        QCOMPARE(PropertyList::parse(bytes).has_value(), accepted);
    }

    void repeatedKeyKeepsItsLastValue() {
        // {"k": "a", "k": "b"}: a dictionary of two entries under one key object.
        const QByteArray bytes =
            binaryPlist({"\xd2" + bigEndian(1, 2) + bigEndian(1, 2) + bigEndian(2, 2) + bigEndian(3, 2),
                         asciiString("k"), asciiString("a"), asciiString("b")});
        const std::optional<QVariant> parsed = PropertyList::parse(bytes);
        QVERIFY(parsed);
        QCOMPARE(parsed->toMap(), QVariantMap({{QStringLiteral("k"), QStringLiteral("b")}}));
    }

    // libplist reads a dictionary key as a C string and aborts the process on one holding a NUL; a
    // key that is no string object is just as foreign. The whole list is refused.
    void dictionaryKeysMustBeStringsWithoutNul_data() {
        QTest::addColumn<QByteArray>("bytes");
        // An invalid QVariant in this column means that the whole list has to be refused.
        QTest::addColumn<QVariant>("parsed");
        const QByteArray value = asciiString("v");
        const QVariant keyToV = QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}};
        QTest::newRow("ascii key") << binaryPlist({dictionaryOf({{1, 2}}), asciiString("k"), value})
                                   << keyToV;
        QTest::newRow("utf-16 key") << binaryPlist({dictionaryOf({{1, 2}}),
                                                    utf16String(QStringLiteral("é中")), value})
                                    << QVariant(QVariantMap{{QStringLiteral("é中"), QStringLiteral("v")}});
        // Only keys are restricted. In a value the NUL is kept, and the explicit length 3 keeps
        // the literal from ending at it.
        QTest::newRow("utf-16 string value holding NUL")
            << binaryPlist({dictionaryOf({{1, 2}}), asciiString("k"),
                            utf16String(QStringView(u"a\0b", 3).toString())})
            << QVariant(QVariantMap{{QStringLiteral("k"), QStringView(u"a\0b", 3).toString()}});
        QTest::newRow("utf-16 key holding NUL")
            << binaryPlist(
                   {dictionaryOf({{1, 2}}), utf16String(QStringView(u"CF+\x01\0\0", 6).toString()), value})
            << QVariant();
        QTest::newRow("ascii key holding NUL")
            << binaryPlist({dictionaryOf({{1, 2}}), asciiString(QByteArray("a\0b", 3)), value}) << QVariant();
        // 10 07 is a one-byte integer object, well formed in itself but no string.
        QTest::newRow("integer key") << binaryPlist(
                                            {dictionaryOf({{1, 2}}), QByteArray("\x10\x07", 2), value})
                                     << QVariant();
        // The root is an array and the dictionary lies one level down, so checking the root's keys
        // alone would miss this one.
        QTest::newRow("key holding NUL in a nested dictionary")
            << binaryPlist({arrayOf({1}), dictionaryOf({{2, 3}}), utf16String(QString(QChar(0))), value})
            << QVariant();
        // The marker 5e announces 14 characters, but only "k" follows. Read as announced, the key
        // would run through the value object and into the offset table.
        QTest::newRow("key past the object area")
            << binaryPlist({dictionaryOf({{1, 2}}), "\x5e" + QByteArray("k"), value}) << QVariant();
    }

    void dictionaryKeysMustBeStringsWithoutNul() {
        QFETCH(QByteArray, bytes);
        QFETCH(QVariant, parsed);
        QCOMPARE(PropertyList::parse(bytes).value_or(QVariant()), parsed);
        // Reading some keys has to refuse the same lists as reading all of them. A valid list
        // without "k", as in the row with the UTF-16 key, still gives a map, only an empty one.
        const std::optional<QVariantMap> some = PropertyList::parseDictionary(bytes, {QStringLiteral("k")});
        QCOMPARE(some.has_value(), parsed.isValid());
    }

    void largeContainersConvertWhole_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("xml") << int(PropertyList::Format::Xml);
        QTest::newRow("binary") << int(PropertyList::Format::Binary);
    }

    void largeContainersConvertWhole() {
        QFETCH(int, format);
        // Breadth must not trip the limits on depth and expansion. In binary, 100,000 different
        // numbers and their array are also more objects than two-byte references can tell apart.
        QVariantList list;
        for (int i = 0; i < 100000; ++i)
            list << qlonglong(i);
        QVariantMap map;
        for (int i = 0; i < 10000; ++i)
            map.insert(QStringLiteral("key%1").arg(i), QStringLiteral("value%1").arg(i));
        for (const QVariant& value : {QVariant(list), QVariant(map)}) {
            const std::optional<QVariant> parsed =
                PropertyList::parse(PropertyList::serialize(value, PropertyList::Format(format)));
            QVERIFY(parsed);
            QCOMPARE(*parsed, value);
        }
    }

    void stringsInEveryEncoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Covers both comment styles, quoted and bare words, escapes, and a key without a value,
        // which stands for itself. Semicolons end all four entries.
        const QString text = QStringLiteral("/* comment */\n\"CFBundleName\" = \"笔记\"; // trailing\n"
                                            "\"quote\" = \"say \\\"hi\\\"\\n\";\nbare = word;\n\"self\";\n");
        QTest::newRow("utf-8") << text.toUtf8();
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        // The encoder writes the byte order mark before its first output, so each byte order gets
        // a fresh encoder.
        QStringEncoder le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QTest::newRow("utf-16le") << QByteArray(le.encode(text));
        QStringEncoder be(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
        QTest::newRow("utf-16be") << QByteArray(be.encode(text));
    }

    void stringsInEveryEncoding() {
        QFETCH(QByteArray, bytes);
        const std::optional<QVariantMap> table = PropertyList::parseStrings(bytes);
        QVERIFY(table);
        QCOMPARE(table->value(QStringLiteral("CFBundleName")).toString(), QStringLiteral("笔记"));
        QCOMPARE(table->value(QStringLiteral("quote")).toString(), QStringLiteral("say \"hi\"\n"));
        QCOMPARE(table->value(QStringLiteral("bare")).toString(), QStringLiteral("word"));
        QCOMPARE(table->value(QStringLiteral("self")).toString(), QStringLiteral("self"));
        // The exact count shows that neither comments nor a byte order mark turned into an extra
        // key.
        QCOMPARE(table->size(), 4);
    }

    void escapes_data() {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("value");
        QTest::newRow("unicode") << QByteArray("\"k\" = \"\\U00e9\\u4E2D\";") << QStringLiteral("é中");
        // Octal 101 is 65, "A", and octal 60 is 48, "0". The second escape has only two digits and
        // ends at the quote.
        QTest::newRow("octal") << QByteArray("\"k\" = \"\\101\\60\";") << QStringLiteral("A0");
        QTest::newRow("controls") << QByteArray("\"k\" = \"a\\tb\\\\c\";") << QStringLiteral("a\tb\\c");
        QTest::newRow("unknown escape is the character")
            << QByteArray("\"k\" = \"\\q\";") << QStringLiteral("q");
    }

    void escapes() {
        QFETCH(QByteArray, source);
        QFETCH(QString, value);
        const std::optional<QVariantMap> table = PropertyList::parseStrings(source);
        QVERIFY(table);
        QCOMPARE(table->value(QStringLiteral("k")).toString(), value);
    }

    void malformedStringsAreRejected_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unicode escape without digits") << QByteArray("\"k\" = \"\\Uzz\";");
        QTest::newRow("backslash at end") << QByteArray("\"k\" = \"abc\\");
        QTest::newRow("unterminated string") << QByteArray("\"k\" = \"abc;");
        QTest::newRow("missing semicolon") << QByteArray("\"k\" = \"v\" \"j\" = \"w\";");
        QTest::newRow("missing value") << QByteArray("\"k\" = ;");
        // The entry before the comment is complete, yet it is not returned: one error refuses the
        // whole table.
        QTest::newRow("unterminated comment") << QByteArray("\"k\" = \"v\"; /* open");
        QTest::newRow("invalid utf-8") << QByteArray("\"k\" = \"\xff\xfe\xfd\";");
        // After the byte order mark and a quote, a single byte is left, half a UTF-16 unit. The
        // length is passed because the data contains a zero.
        QTest::newRow("odd utf-16") << QByteArray("\xFF\xFE\x22\x00\x6B", 5);
    }

    void malformedStringsAreRejected() {
        QFETCH(QByteArray, bytes);
        QVERIFY(!PropertyList::parseStrings(bytes));
    }

    // The same path holds first a binary and then an XML list, so the content has to decide how it
    // is read, not the name.
    void stringsFileMayBeAPlist() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("InfoPlist.strings"));
        const QVariantMap table{{QStringLiteral("CFBundleName"), QStringLiteral("Karte")}};
        QVERIFY(PropertyList::write(path, table, PropertyList::Format::Binary));
        QCOMPARE(PropertyList::readStringsFile(path), std::optional<QVariantMap>(table));
        QVERIFY(PropertyList::write(path, table, PropertyList::Format::Xml));
        QCOMPARE(PropertyList::readStringsFile(path), std::optional<QVariantMap>(table));
        QVERIFY(!PropertyList::readStringsFile(dir.filePath(QStringLiteral("missing.strings"))));
        // Empty text is a valid table without entries, while a missing file gives no table, and
        // PropertyList::parse refuses empty input.
        QCOMPARE(PropertyList::parseStrings(""), std::optional<QVariantMap>(QVariantMap()));
    }
};

QTEST_GUILESS_MAIN(tst_PropertyList)
#include "tst_PropertyList.moc"
