#pragma once
// Root of every model, planned and rendered object: an intrusive atomic reference count,
// class identity for kind tests, content equality with a hash, and a description.
//
// Debug builds check the count: releasing an object whose count is zero aborts, and so does the
// last release of an object that makeRef (or a class side through adoptNew) did not make, such as
// an object on the stack, a static or a member wrapped in a Ref.
//
// Freeing never recurses deeply: an object whose last reference goes while many destructors are
// already running on the thread is deleted after the outermost of them, so a chain of any length
// (each object holding the next) is freed in bounded stack. Destructors must therefore not rely
// on objects they release being gone before they return, beyond the first levels.

#include "platform/foundation/Invariant.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace kavrit {

template <class T>
class Hook;
template <class T>
class Ref;

class Object {
public:
    Object() = default;
    // A copy is a new object: no holders, and not heap-made until makeRef says so.
    Object(const Object&) : refCount_(0) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    void retain() const noexcept { refCount_.fetch_add(1, std::memory_order_relaxed); }
    void release() const noexcept {
        const std::size_t before = refCount_.fetch_sub(1, std::memory_order_acq_rel);
        if constexpr (kTQCheckInvariants) checkRelease(before);
        if ((before & kCountMask) == 1) destroy();
    }
    // Number of Ref<> holders; code that unloads unused shared objects reads this.
    std::size_t retainCount() const noexcept { return refCount_.load(std::memory_order_acquire) & kCountMask; }

    // Class name used in descriptions and exception texts.
    virtual QString className() const;
    // Content equality; the default is identity. Overrides must also test the exact class.
    virtual bool isEqual(const Object& other) const { return this == &other; }
    // Consistent with isEqual.
    virtual std::size_t hash() const { return std::hash<const void*>()(this); }
    // Consistent with isDeeplyEqual(other, false). The default tells nothing apart, which is right
    // for every class; a class that knows what its deep equality compares answers more.
    virtual std::size_t deepHash() const { return 0; }
    virtual QString description() const;

    // Deep equality of model values: styles embedded in values are compared deeply, their
    // identifiers only when ignoreStyleIDs is false. Classes without their own version answer
    // isEqual and report themselves through the deep-equality fallback hook.
    virtual bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const;
    using DeepEqualityFallbackHook = void (*)(const Object& receiver);
    static void setDeepEqualityFallbackHook(DeepEqualityFallbackHook hook);
    static Hook<DeepEqualityFallbackHook>& deepEqualityFallbackHook();

    template <class T>
    bool isKindOf() const {
        return dynamic_cast<const T*>(this) != nullptr;
    }
    // Exact class test, for equality that must not match subclasses.
    bool isMemberOfClassOf(const Object& other) const { return typeid(*this) == typeid(other); }

protected:
    // For a class side whose constructors are private: takes an object it has just made with new,
    // as makeRef does.
    template <class T>
    static Ref<T> adoptNew(T* object) noexcept;

private:
    template <class T, class... Args>
    friend Ref<T> makeRef(Args&&... args);

    // The top bit of the count marks an object made by makeRef or adoptNew.
    static constexpr std::size_t kHeapMade = ~(~std::size_t(0) >> 1);
    static constexpr std::size_t kCountMask = ~kHeapMade;
    void markHeapMade() const noexcept { refCount_.fetch_or(kHeapMade, std::memory_order_relaxed); }
    void checkRelease(std::size_t before) const noexcept;
    // Deletes the object now, or after the outermost destructor running on this thread when many
    // are nested.
    void destroy() const noexcept;

    mutable std::atomic<std::size_t> refCount_{0};
};

// Intrusive strong reference. Ref<const T> is the form for immutable objects.
template <class T>
class Ref {
public:
    using element_type = T;

    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    // Adopts a new reference to p (retains it).
    Ref(T* p) noexcept : p_(p) {
        if (p_) p_->retain();
    }
    Ref(const Ref& o) noexcept : p_(o.p_) {
        if (p_) p_->retain();
    }
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : p_(o.get()) {
        if (p_) p_->retain();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(o.leak()) {}
    ~Ref() {
        if (p_) p_->release();
    }

    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    void reset() noexcept { Ref().swap(*this); }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }
    // Gives up ownership without releasing.
    T* leak() noexcept { return std::exchange(p_, nullptr); }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

template <class T, class... Args>
Ref<T> makeRef(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    static_cast<const Object*>(object)->markHeapMade();
    return Ref<T>(object);
}

template <class T>
Ref<T> Object::adoptNew(T* object) noexcept {
    static_cast<const Object*>(object)->markHeapMade();
    return Ref<T>(object);
}

// Keeps an object for the rest of the run, for shared instances that live until the process ends:
// answers it with one reference that is never given back.
template <class T>
T* makeImmortal(Ref<T> object) noexcept {
    return object.leak();
}

// Kind-tested cast; nullptr when the object is not a T.
template <class T, class U>
Ref<T> refCast(const Ref<U>& r) noexcept {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}
template <class T, class U>
T* objectCast(U* p) noexcept {
    return dynamic_cast<T*>(p);
}

// Both null, the same object, or equal by content.
bool TQObjectsOrNilsEqual(const Object* a, const Object* b);
template <class A, class B>
bool TQObjectsOrNilsEqual(const Ref<A>& a, const Ref<B>& b) {
    return TQObjectsOrNilsEqual(static_cast<const Object*>(a.get()), static_cast<const Object*>(b.get()));
}

// Both null, the same object, or deeply equal.
bool TQObjectsOrNilsDeeplyEqual(const Object* a, const Object* b, bool ignoreStyleIDs);
template <class A, class B>
bool TQObjectsOrNilsDeeplyEqual(const Ref<A>& a, const Ref<B>& b, bool ignoreStyleIDs) {
    return TQObjectsOrNilsDeeplyEqual(static_cast<const Object*>(a.get()), static_cast<const Object*>(b.get()),
                                      ignoreStyleIDs);
}

// Hash and equality adaptors so Ref<> works as a key of unordered containers by content.
struct RefContentHash {
    template <class T>
    std::size_t operator()(const Ref<T>& r) const {
        return r ? r->hash() : 0;
    }
};
struct RefContentEqual {
    template <class T>
    bool operator()(const Ref<T>& a, const Ref<T>& b) const {
        return TQObjectsOrNilsEqual(a, b);
    }
};
struct RefIdentityHash {
    template <class T>
    std::size_t operator()(const Ref<T>& r) const {
        return std::hash<const void*>()(r.get());
    }
};

}  // namespace kavrit

template <class T>
struct std::hash<kavrit::Ref<T>> {
    std::size_t operator()(const kavrit::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.get()); }
};
