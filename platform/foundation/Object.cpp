#include "platform/foundation/Object.h"

#include "platform/foundation/Hook.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace kavrit {

QString Object::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
    // Class names are the specified ones, without the project's namespace.
    static const QString projectPrefix = QStringLiteral("kavrit::");
    if (name.startsWith(projectPrefix)) name.remove(0, projectPrefix.size());
    return name;
}

QString Object::description() const {
    return QStringLiteral("<%1: 0x%2>").arg(className()).arg(reinterpret_cast<quintptr>(this), 0, 16);
}

namespace {

// Destructors nested deeper than this on one thread put the objects they free on a list instead,
// which the outermost one empties. The list is linked through the dead objects' counts, so
// freeing allocates nothing.
constexpr unsigned kMaxNestedDestruction = 64;

struct Destruction {
    unsigned depth = 0;
    const Object* pending = nullptr;
};
thread_local Destruction tDestruction;

}  // namespace

void Object::destroy() const noexcept {
    Destruction& d = tDestruction;
    if (d.depth >= kMaxNestedDestruction) {
        // Nobody holds the object any more: its count can carry the link.
        refCount_.store(reinterpret_cast<std::size_t>(d.pending), std::memory_order_relaxed);
        d.pending = this;
        return;
    }
    ++d.depth;
    delete this;
    --d.depth;
    if (d.depth != 0) return;
    while (const Object* next = d.pending) {
        d.pending = reinterpret_cast<const Object*>(next->refCount_.load(std::memory_order_relaxed));
        ++d.depth;
        delete next;
        --d.depth;
    }
}

void Object::checkRelease(std::size_t before) const noexcept {
    const std::size_t count = before & kCountMask;
    if (count != 0 && (count != 1 || (before & kHeapMade))) return;
    const std::string name = className().toStdString();
    const std::string message =
        count == 0 ? "Ref: " + name + " released with a reference count of zero"
                   : "Ref: last reference to " + name +
                         " released, but makeRef did not make it (an object on the stack, a static or a member)";
    TQInvariantViolated(message.c_str());
}

Hook<Object::DeepEqualityFallbackHook>& Object::deepEqualityFallbackHook() {
    static Hook<DeepEqualityFallbackHook> hook("Object::deepEqualityFallbackHook");
    return hook;
}

bool Object::isDeeplyEqual(const Object& other, bool) const {
    if (auto hook = deepEqualityFallbackHook().get()) hook(*this);
    return isEqual(other);
}

void Object::setDeepEqualityFallbackHook(DeepEqualityFallbackHook hook) { deepEqualityFallbackHook().bind(hook); }

bool TQObjectsOrNilsEqual(const Object* a, const Object* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->isEqual(*b);
}

bool TQObjectsOrNilsDeeplyEqual(const Object* a, const Object* b, bool ignoreStyleIDs) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->isDeeplyEqual(*b, ignoreStyleIDs);
}

}  // namespace kavrit
