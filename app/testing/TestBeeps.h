#pragma once
// The program's beeps (TQSystemBeep) counted while it lives: the beeper is one hook, which the
// window programs bind to the display's bell and a test replaces with this counter. Reads as the
// count; set to 0 to count again.

#include "base/TQValueTypes.h"
#include "platform/foundation/Hook.h"

#include <ostream>

namespace kavrit::windowtest {

class TestBeeps {
public:
    TestBeeps() { count() = 0; }
    operator int() const { return count(); }
    TestBeeps& operator=(int n) {
        count() = n;
        return *this;
    }
    friend void PrintTo(const TestBeeps& beeps, std::ostream* out) { *out << int(beeps); }

private:
    static int& count() {
        static int n = 0;
        return n;
    }
    static void beep() { ++count(); }
    ScopedHook<TQSystemBeepFunction> hook_{TQSystemBeepHook(), &TestBeeps::beep};
};

}  // namespace kavrit::windowtest
