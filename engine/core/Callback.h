#pragma once
// A callback that may belong to a component. A package that holds a callback for later (an advert's
// end, a death hook, a finished download) holds it as a Callback: one bound to a component is
// dropped, never run, once that component is destroyed, so it cannot reach a menu of a scene that
// is gone.
//   ads.showRewardedVideo({this, [this](bool watched) { if (watched) pay(); }});
//   hooks().playerDeath = {this, [this](shooter::FpsPlayer& p) { onPlayerDeath(p); }};
// A callback made from a plain function has no owner and always runs.
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature> class Callback;

template <class... Args> class Callback<void(Args...)> {
  public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    // No owner: runs whenever it is called.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> && std::is_invocable_v<F&, Args...>)
        Callback(F&& fn)
        : fn_(std::forward<F>(fn)) {}
    // Runs only while `owner` lives.
    template <class F>
    requires std::is_invocable_v<F&, Args...> Callback(const Component* owner, F&& fn)
        : fn_(std::forward<F>(fn)), owned_(owner != nullptr) {
        if (owner) owner_ = owner->weak();
    }

    // Whether calling it would run something: it has a function and its owner, if any, lives.
    bool live() const {
        if (!fn_) return false;
        if (!owned_) return true;
        auto o = owner_.lock();
        return o && !o->isDestroyed();
    }
    explicit operator bool() const { return live(); }

    // Runs the function unless its owner is gone; true when it ran.
    bool operator()(Args... args) const {
        if (!live()) return false;
        fn_(std::forward<Args>(args)...);
        return true;
    }

    bool ownedBy(const Component* c) const { return owned_ && c && owner_.lock().get() == c; }

    // The same owner with the arguments fixed now, for a call that runs later.
    template <class... Bound> Callback<void()> withArgs(Bound&&... bound) const {
        Callback<void()> out;
        out.fn_ = [fn = fn_, ... b = std::forward<Bound>(bound)]() mutable { fn(b...); };
        out.owner_ = owner_;
        out.owned_ = owned_;
        if (!fn_) out.fn_ = nullptr;
        return out;
    }

  private:
    template <class> friend class Callback;
    std::function<void(Args...)> fn_;
    std::weak_ptr<Component> owner_;
    bool owned_ = false;
};

} // namespace engine
