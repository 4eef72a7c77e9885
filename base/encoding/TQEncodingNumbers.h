/*
 * Fixes the integer for each text encoding, on which the converters switch. The run from
 * FirstMultibyte to LastMultibyte is also tested as a range, to send an encoding to the multibyte
 * converters. Because the numbers are stored, an existing one must keep its meaning, and a new
 * single-byte encoding must stay outside that range.
 */
#pragma once
// The text-encoding values the converters take (the values stored in documents and
// preferences; the enumeration class that names them lives in the model vocabulary).

#include <cstdint>

namespace kavrit {

namespace TQEncodingNumber {
// Can only be read: the 8-bit converter copies its units on import and falls back to Mac Roman on
// export.
inline constexpr int32_t Unicode = 0;
inline constexpr int32_t RomanMac = 1;
inline constexpr int32_t RomanISO = 2;
inline constexpr int32_t RomanWindows = 3;
inline constexpr int32_t HebrewMac = 4;
inline constexpr int32_t HebrewISO = 5;
inline constexpr int32_t HebrewWindows = 6;
inline constexpr int32_t GreekMac = 7;
inline constexpr int32_t GreekISO = 8;
inline constexpr int32_t GreekWindows = 9;
inline constexpr int32_t CyrillicMac = 10;
inline constexpr int32_t CyrillicISO = 11;
inline constexpr int32_t CyrillicWindows = 12;
inline constexpr int32_t CentralEuropeanMac = 13;
inline constexpr int32_t CentralEuropeanISO = 14;
inline constexpr int32_t CentralEuropeanWindows = 15;
inline constexpr int32_t ArabicMac = 16;
inline constexpr int32_t ArabicISO = 17;
inline constexpr int32_t ArabicWindows = 18;
inline constexpr int32_t FarsiMac = 19;
// Stands among the single-byte values but has no table, so the converters test for it before they
// look one up.
inline constexpr int32_t UTF8 = 20;
// Has no table of its own and is read and written through the Mac Roman one.
inline constexpr int32_t ASCII = 21;
inline constexpr int32_t Symbol = 22;
inline constexpr int32_t TurkishMac = 23;
inline constexpr int32_t TurkishISO = 24;
inline constexpr int32_t TurkishWindows = 25;
inline constexpr int32_t BalticISO = 26;
inline constexpr int32_t BalticWindows = 27;
inline constexpr int32_t CroatianMac = 28;
inline constexpr int32_t IcelandicMac = 29;
inline constexpr int32_t RomanianMac = 30;
inline constexpr int32_t UkrainianISO = 31;
inline constexpr int32_t Dingbats = 32;
inline constexpr int32_t JapaneseMac = 33;
inline constexpr int32_t JapaneseWindows = 34;
inline constexpr int32_t JapaneseShiftJIS = 35;
inline constexpr int32_t JapaneseEUC = 36;
inline constexpr int32_t TraditionalChineseMac = 37;
inline constexpr int32_t TraditionalChineseWindows = 38;
inline constexpr int32_t SimplifiedChineseMac = 39;
inline constexpr int32_t SimplifiedChineseWindows = 40;
inline constexpr int32_t ChineseGB18030 = 41;
inline constexpr int32_t KoreanMac = 42;
inline constexpr int32_t KoreanWindows = 43;
inline constexpr int32_t KoreanISO2022KR = 44;
inline constexpr int32_t KoreanEUC = 45;
inline constexpr int32_t TraditionalChineseDOS = 46;
// Gives no converter of its own: like an unknown value, it ends at the Mac Roman table.
inline constexpr int32_t AutoDetect = 65535;

// Both bounds are inclusive, 33 to 46; a multibyte encoding numbered outside them would be
// converted with a single-byte table.
inline constexpr int32_t FirstMultibyte = JapaneseMac;
inline constexpr int32_t LastMultibyte = TraditionalChineseDOS;
}  // namespace TQEncodingNumber

}  // namespace kavrit
