#pragma once
// Intrusive reference counting. Objects start with a count of 0 and are owned by the
// RefPtrs that point at them; the last RefPtr to let go destroys the object. A WeakPtr
// remembers an object without owning it and answers null once the object is gone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() const { ++refCount_; }
    void release() const {
        if (--refCount_ == 0) destroy();
    }
    std::uint32_t getReferenceCount() const { return refCount_; }

    // Shared with the object's weak handles; false from the moment it is being destroyed.
    std::shared_ptr<const bool> aliveFlag() const;

protected:
    virtual ~Ref();

private:
    void destroy() const;  // the one place an object is deleted
    void markGone() const;
    mutable std::uint32_t refCount_ = 0;
    mutable std::shared_ptr<bool> alive_;  // made on the first weak handle
};

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    template <typename U>
    RefPtr(RefPtr<U>&& o) noexcept : p_(static_cast<T*>(o.leak())) {}
    ~RefPtr() { if (p_) p_->release(); }

    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const& { return p_; }
    // A temporary's pointer would dangle when the statement ends: `Node* n = Node::create();`
    // does not compile. Keep the RefPtr, or call get() where a callee takes ownership.
    operator T*() const&& = delete;
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    // Gives up ownership without releasing: used only to move between RefPtr types.
    T* leak() { return std::exchange(p_, nullptr); }

private:
    T* p_ = nullptr;
};

// Remembers an object in another tree without keeping it alive: null once it is destroyed.
template <typename T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    WeakPtr(T* p) : p_(p), alive_(p ? p->aliveFlag() : nullptr) {}
    WeakPtr(const RefPtr<T>& p) : WeakPtr(p.get()) {}

    // The object, or null when it has been destroyed (or none was given).
    T* get() const { return alive_ && *alive_ ? p_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    // A strong reference for as long as the caller needs the object.
    RefPtr<T> lock() const { return RefPtr<T>(get()); }
    void reset() {
        p_ = nullptr;
        alive_.reset();
    }

private:
    T* p_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

template <typename T, typename... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

template <typename T, typename U>
RefPtr<T> dynamicRefCast(const RefPtr<U>& p) {
    return RefPtr<T>(dynamic_cast<T*>(p.get()));
}

}  // namespace engine
