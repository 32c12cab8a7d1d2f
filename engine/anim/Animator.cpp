#include "engine/anim/Animator.h"

#include "engine/anim/BodyRagdoll.h"
#include "engine/anim/SkinnedBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/window/Window.h"

#include <algorithm>

namespace engine {

namespace {
bool ragdollUnseen = false;
}

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::ragdollsUnseen(bool on) {
    ragdollUnseen = on;
}

SkinnedBody* Animator::renderer() {
    if (!renderer_.get()) renderer_ = gameObject().getComponent<SkinnedBody>();
    return renderer_.get();
}

BodyAnimation* Animator::body() {
    SkinnedBody* r = renderer();
    const ModelData* m = r ? r->modelData().get() : nullptr;
    if (m != bodyOf_) {
        bodyOf_ = m;
        body_ = nullptr;
        if (!m) return nullptr;
        if (Window::current() || ragdollUnseen) {
            body_ = std::make_unique<BodyAnimation>(r->modelData());
            body_->setSkinning(Window::current() != nullptr);
        } else {
            // Unseen, only what the physics meets needs posing: the bones that carry hit zones.
            std::vector<std::string> bones;
            for (BoneAttachment* a : gameObject().getComponentsInChildren<BoneAttachment>(true))
                if (a->gameObject().getComponentInParent<Animator>() == this && a->gameObject().getComponent<Collider>())
                    bones.push_back(a->bone);
            std::sort(bones.begin(), bones.end());
            body_ = std::make_unique<BodyAnimation>(posingModel(r->modelData(), bones));
            body_->setSkinning(false);
        }
    }
    return body_.get();
}

void Animator::Play(const std::string& clip) {
    if (BodyAnimation* b = body(); b && !b->play(clip)) Log::warning("Animator on \"{}\" has no clip \"{}\"", gameObject().name(), clip);
}

void Animator::React(const std::string& clip) {
    if (BodyAnimation* b = body(); b && !b->react(clip)) Log::warning("Animator on \"{}\" has no clip \"{}\"", gameObject().name(), clip);
}

void Animator::Fall(const std::string& clip) {
    if (BodyAnimation* b = body(); b && !b->falling() && !b->fall(clip))
        Log::warning("Animator on \"{}\" has no clip \"{}\"", gameObject().name(), clip);
}

void Animator::lateUpdate() {
    step(Time::deltaTime() * timeScale);
}

void Animator::step(float dt) {
    BodyAnimation* b = body();
    if (!b) return;
    // Unseen, the hit zones follow at half the frame rate (a frame's lag no shot can tell), each
    // body on its own beat so the work spreads over the frames.
    const bool seen = Window::current() != nullptr;
    pending_ += dt;
    if (!seen && (++beat_ & 1)) return;
    dt = pending_;
    pending_ = 0;
    if (ragdoll_) {
        ragdoll_->pose(b->model().skeleton, b->pose(), ragdollBones_);
        b->setModelBones(ragdollBones_);
    } else {
        const bool mayRagdoll = (seen || ragdollUnseen) && !ragdollTried_;
        if (mayRagdoll && b->falling()) lastBones_ = b->modelBones();
        b->setInputs({speed, direction, crouch, alert, aim});
        if (onEvent) b->update(dt, [this](const ClipEvent& e) { onEvent(e.name); });
        else b->update(dt);
        // The fall's last frame hands the body to the ragdoll, moving as the clip left it.
        if (mayRagdoll && b->fallen()) {
            ragdollTried_ = true;
            if (PhysicsWorld* w = physicsWorld())
                ragdoll_ = BodyRagdoll::start(*w, b->model().skeleton, transform().localToWorldMatrix(), b->modelBones(),
                                              lastBones_, dt, ragdollPassLayer >= 0 ? 1 << (ragdollPassLayer & 31) : 0,
                                              gameObject().name());
            lastBones_ = {};
        }
    }
    if (seen) renderer()->skin = b->skin();
    for (BoneAttachment* a : attachments_)
        a->follow(*this);
}

bool Animator::boneWorld(const std::string& bone, Vec3& position, Quat& rotation) {
    BodyAnimation* b = body();
    const int i = b ? b->model().skeleton.find(bone) : -1;
    if (i < 0) return false;
    const Mat4 m = transform().localToWorldMatrix() * b->modelBones()[static_cast<size_t>(i)];
    position = Vec3(m[3]);
    rotation = glm::normalize(glm::quat_cast(glm::mat3(glm::normalize(Vec3(m[0])), glm::normalize(Vec3(m[1])),
                                                       glm::normalize(Vec3(m[2])))));
    return true;
}

void Animator::attach(BoneAttachment* a) {
    if (std::find(attachments_.begin(), attachments_.end(), a) == attachments_.end()) attachments_.push_back(a);
}

void Animator::detach(BoneAttachment* a) {
    attachments_.erase(std::remove(attachments_.begin(), attachments_.end(), a), attachments_.end());
}

BoneAttachment::~BoneAttachment() {
    if (animator_) animator_->detach(this);
}

void BoneAttachment::onEnable() {
    // The placement against the bone is taken once, from where the scene put the object: shown
    // again later (a muzzle flash), it keeps it.
    animator_ = gameObject().getComponentInParent<Animator>();
    if (animator_) animator_->attach(this);
}

void BoneAttachment::onDisable() {
    if (animator_) animator_->detach(this);
    animator_ = nullptr;
}

void BoneAttachment::follow(Animator& a) {
    BodyAnimation* b = a.body();
    if (!b) return;
    const Mat4 toBody = a.transform().localToWorldMatrix();
    if (boneIndex_ == -2) {
        boneIndex_ = b->model().skeleton.find(bone);
        if (boneIndex_ < 0) {
            // An unseen body poses only the bones of its hit zones; anything else stays put.
            if (Window::current()) Log::warning("BoneAttachment on \"{}\": the model has no bone \"{}\"", gameObject().name(), bone);
            return;
        }
        // Where the object was put, against the bone in its bind pose.
        std::vector<Mat4> bind;
        Pose p;
        bindPose(b->model().skeleton, p);
        modelSpace(b->model().skeleton, p, bind);
        offset_ = glm::inverse(bind[static_cast<size_t>(boneIndex_)]) * glm::inverse(toBody) *
                  transform().localToWorldMatrix();
    }
    if (boneIndex_ < 0) return;
    const Mat4 m = toBody * b->modelBones()[static_cast<size_t>(boneIndex_)] * offset_;
    // Moves under a few millimetres are let be: each move costs the physics a collider update, and
    // no shot can tell them.
    const Vec3 at(m[3]);
    const Quat turned = glm::normalize(glm::quat_cast(
        glm::mat3(glm::normalize(Vec3(m[0])), glm::normalize(Vec3(m[1])), glm::normalize(Vec3(m[2])))));
    if (glm::distance(at, transform().position()) < 0.004f && std::abs(glm::dot(turned, transform().rotation())) > 0.99998f)
        return;
    transform().setPosition(at);
    transform().setRotation(turned);
}

} // namespace engine

GSA_COMPONENT_NAMED(engine::Animator, "Animator");
GSA_COMPONENT_NAMED(engine::BoneAttachment, "BoneAttachment");
