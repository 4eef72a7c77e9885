/*
 * Keeps the units sorted and without duplicates by finding each place with a binary search, which
 * lets the membership test search the same way.
 */
#include "model/vocabulary/TQCharacterSet.h"

#include <algorithm>

namespace kavrit {

TQCharacterSet::TQCharacterSet(std::initializer_list<char16_t> characters) {
    for (char16_t c : characters) addCharacter(c);
}

void TQCharacterSet::addCharacter(char16_t c) {
    const auto at = std::lower_bound(characters_.begin(), characters_.end(), c);
    // Skipping a unit already present makes equality independent of the order and number of
    // insertions.
    if (at == characters_.end() || *at != c) characters_.insert(at, c);
}

bool TQCharacterSet::containsWithin(char16_t c) const {
    return std::binary_search(characters_.begin(), characters_.end(), c);
}

}  // namespace kavrit
