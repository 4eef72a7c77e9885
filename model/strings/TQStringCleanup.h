#pragma once
// Clean-up of plain text: pasted line ends and bidirectional controls, the uniqueness numbering
// of names (" copy 2"), a case-insensitive prefix test for sorting, and a stripped form of text
// for titles.
//
// stringByStrippingForAutotitleTitle reads the character database (TQUDB_Initialize must have run).

#include <QString>

#include <cstdint>

namespace kavrit {

// The receiver without the uniqueness suffix that starts at the last occurrence of prefix (found
// literally), with the suffix's number in extractedNumber (may be null). A suffix is the prefix
// followed by one or more ASCII digits and nothing else; without one the receiver is answered and
// the number is 0. A number too large for 64 bits is the largest value.
QString stringByTrimmingOptionalUniqunessNumberingWithPrefixExtractedNumber(const QString& s, const QString& prefix,
                                                                            std::int64_t* extractedNumber);

// A copy without paragraph breaks, the placeholders of cross references, bookmarks, dates,
// autotitles, citations, hyperlinks, index marks, story points, live locators, tables, notes and
// graphic objects, and document variables. Custom inlines, page numbers and total pages stay.
QString stringByStrippingForAutotitleTitle(const QString& s);

// The receiver begins with prefix, ignoring case. An empty prefix is never found.
bool hasPrefixCaseInsensitive(const QString& s, const QString& prefix);

// In one pass: U+2029 becomes U+000D; a U+000A directly after a U+000D is deleted and any other
// U+000A becomes U+000D; the direction marks U+200E and U+200F and the embeddings and overrides
// U+202A-U+202E are deleted. U+000D, U+2028 and everything else stay.
void convertNewlinesAndStripString(QString& s);
QString stringByConvertingNewlinesAndStrippingGarbage(const QString& s);

}  // namespace kavrit
