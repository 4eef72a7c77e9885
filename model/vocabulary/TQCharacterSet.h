#pragma once
// A small set of UTF-16 units, the character sets that searches over model text look for.
// A value type; its members are kept in ascending order.

#include <QChar>

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace kavrit {

class TQCharacterSet {
public:
    TQCharacterSet() = default;
    TQCharacterSet(std::initializer_list<char16_t> characters);

    void addCharacter(char16_t c);
    bool contains(char16_t c) const {
        return !characters_.empty() && c >= characters_.front() && c <= characters_.back() && containsWithin(c);
    }
    bool contains(QChar c) const { return contains(c.unicode()); }
    bool isEmpty() const { return characters_.empty(); }
    std::size_t count() const { return characters_.size(); }
    // The members, ascending.
    const std::vector<char16_t>& characters() const { return characters_; }

    friend bool operator==(const TQCharacterSet&, const TQCharacterSet&) = default;

private:
    bool containsWithin(char16_t c) const;

    std::vector<char16_t> characters_;
};

}  // namespace kavrit
