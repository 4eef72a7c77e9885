#pragma once
// Set-once hooks: what a lower layer needs from a higher one (a concrete subclass, a service, a
// factory) is a Hook the higher layer binds while the program starts. Start-up binds every hook
// on the main thread before any worker thread exists, then finishes; from then on hooks are only
// read, from any thread. Each hook is bound once, by the one layer that owns what it holds.
// Binding after start-up has finished and binding a hook a second time are programming errors: each
// aborts in debug builds, naming the hook; release builds warn and bind, so the later value
// replaces the earlier. A hook declared HookBinding::ReplaceableDefault holds a default a lower
// layer binds (bindDefault) for the programs without the higher one, which one higher binder may
// replace once (bind), before or after the default is bound. Tests that need a double install it
// with a ScopedHook, which shadows the binding until it is destroyed, is no bind, and may be used at
// any time; code outside tests binds and never shadows (tools/check_scoped_hooks.py).

#include <atomic>
#include <concepts>
#include <utility>

namespace kavrit {

class StartUp {
public:
    // True once the program's start-up has bound its hooks.
    static bool isFinished() noexcept;
    static void finish() noexcept;
};

namespace hook_detail {
// Report a bind after start-up, a second bind and a default of a hook bound once: abort in debug
// builds, warn in release builds.
void reportLateBind(const char* name);
void reportSecondBind(const char* name);
void reportDefaultOfBoundOnceHook(const char* name);
}  // namespace hook_detail

// How a hook is bound: once, by the one layer that owns what it holds; or with a default a lower
// layer binds, which one higher binder may replace once.
enum class HookBinding { Once, ReplaceableDefault };

template <class T>
class ScopedHook;

template <class T>
class Hook {
public:
    // The name is the one a late or second bind reports; the hook starts out holding T{} ("absent").
    constexpr explicit Hook(const char* name, HookBinding binding = HookBinding::Once)
        : name_(name), binding_(binding) {}
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;

    // The binding; of a ReplaceableDefault hook, the replacement of its default, whether the
    // default is bound yet or not.
    void bind(T value) {
        if (StartUp::isFinished()) hook_detail::reportLateBind(name_);
        if (isBound_) hook_detail::reportSecondBind(name_);
        bound_ = std::move(value);
        isBound_ = true;
    }

    // The default of a ReplaceableDefault hook: held while no bind replaced it. A second default
    // is a second bind; a default of a hook bound once is a programming error.
    void bindDefault(T value) {
        if (StartUp::isFinished()) hook_detail::reportLateBind(name_);
        if (binding_ != HookBinding::ReplaceableDefault) hook_detail::reportDefaultOfBoundOnceHook(name_);
        if (hasDefault_) hook_detail::reportSecondBind(name_);
        hasDefault_ = true;
        if (!isBound_) bound_ = std::move(value);
    }

    // The innermost scoped override, else the bound value.
    const T& get() const noexcept {
        const T* shadow = override_.load(std::memory_order_acquire);
        return shadow ? *shadow : bound_;
    }
    const T& operator*() const noexcept { return get(); }
    explicit operator bool() const noexcept requires std::constructible_from<bool, const T&> {
        return static_cast<bool>(get());
    }

    const char* name() const noexcept { return name_; }

private:
    friend class ScopedHook<T>;

    const char* name_;
    const HookBinding binding_;
    T bound_{};
    bool isBound_ = false;
    bool hasDefault_ = false;
    std::atomic<const T*> override_{nullptr};
};

// Installs a value in a hook for its lifetime and restores what was there before on destruction;
// overrides nest and are destroyed in reverse order. Without a value it installs T{}, the hook's
// absent state. Installing and removing is atomic, so other threads may read meanwhile; a reader
// must be done with the value it got before that override ends.
template <class T>
class ScopedHook {
public:
    explicit ScopedHook(Hook<T>& hook, T value = T{})
        : hook_(hook), value_(std::move(value)),
          previous_(hook.override_.exchange(&value_, std::memory_order_acq_rel)) {}
    ~ScopedHook() { hook_.override_.store(previous_, std::memory_order_release); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

    const T& value() const noexcept { return value_; }

private:
    Hook<T>& hook_;
    const T value_;
    const T* previous_;
};

template <class T, class U>
ScopedHook(Hook<T>&, U&&) -> ScopedHook<T>;
template <class T>
ScopedHook(Hook<T>&) -> ScopedHook<T>;

}  // namespace kavrit
