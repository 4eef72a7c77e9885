#pragma once
// Clean-up that runs when a scope ends, however it ends: by return or by any exception.

#include <type_traits>
#include <utility>

namespace kavrit {

// Calls the function when the scope ends, unless dismissed.
//     ScopeExit removeContexts([&] { ... });
template <class F>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(F f) noexcept(std::is_nothrow_move_constructible_v<F>) : f_(std::move(f)) {}
    ~ScopeExit() {
        if (active_) f_();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    // The function will not be called.
    void dismiss() noexcept { active_ = false; }

private:
    F f_;
    bool active_ = true;
};

// Gives a variable a value for the scope and puts the old value back when the scope ends.
//     ScopedValue current(currBuffer_, &rootBuffer_);
template <class T>
class [[nodiscard]] ScopedValue {
public:
    ScopedValue(T& place, T value) : place_(place), saved_(std::exchange(place, std::move(value))) {}
    ~ScopedValue() { place_ = std::move(saved_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& place_;
    T saved_;
};

}  // namespace kavrit
