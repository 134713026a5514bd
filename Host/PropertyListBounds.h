#pragma once

#include <QByteArrayView>

// Checks made on a property list's bytes before libplist parses them, so that a hostile file costs
// time and memory in proportion to its size. libplist parses a binary list by copying an object each
// time it is referenced (a small file of shared references expands without end), it checks the
// nesting of binary objects in quadratic time, it frees nodes recursively (a deep enough file of
// either form overflows the stack), and it aborts the process on a binary dictionary key that holds a
// NUL character.
namespace PropertyListBounds {

// Deeper than any real property list; shallow enough that recursion over it is safe on any thread.
constexpr int maxDepth = 512;

// True when the XML nests elements at most `maxDepth` deep. Comments, CDATA sections, processing
// instructions and declarations are skipped; a start tag counts as empty only when it ends in "/>"
// without any quote in it, so the count never falls below what an XML reader sees.
bool xmlWithin(QByteArrayView xml, int maxDepth);

// True when the binary property list is well formed enough to walk and the tree libplist builds from
// it nests at most `maxDepth` containers deep and holds at most `maxNodes` nodes (dictionary keys
// count as nodes), and every dictionary key is a string object without a NUL character. False for a
// reference cycle or a reference or offset out of range.
bool binaryWithin(QByteArrayView binary, int maxDepth, qint64 maxNodes);

} // namespace PropertyListBounds
