// Messages by name up a hierarchy, and the singleton rule.
#include "support/RuntimeFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Reflection.h"

using namespace engine;

namespace {

class Receiver : public Component {
  public:
    int plain = 0;
    int withArg = 0;
    void Ping() { ++plain; }
    // The cast throws std::bad_any_cast if the argument holds anything but an int, so senders of
    // "Take" must pass exactly that type.
    void Take(const MessageArg& a) { withArg += std::any_cast<int>(a); }
    static void reflect(Reflect<Receiver>& r) {
        // Handlers are found by these registered names, not by the C++ method names, so renaming a
        // method leaves its message unchanged.
        r.message("Ping", &Receiver::Ping).message("Take", &Receiver::Take);
    }
};

class Keeper : public Component {
  public:
    static inline Keeper* instance = nullptr;
    bool whole = false;

  protected:
    void awake() override { registerSingleton(instance, this, whole); }
    void onDestroy() override {
        // A discarded later Keeper is destroyed too. Without this comparison it would clear the
        // pointer to the first one, which is still alive.
        if (instance == this) instance = nullptr;
    }
};

} // namespace

GSA_COMPONENT(Receiver);

class Messages : public testing_support::RuntimeFixture {};

TEST_F(Messages, ReachEveryHandlerOnTheObjectAndItsAncestors) {
    GameObject* root = GameObject::create("Root");
    GameObject* mid = GameObject::create("Mid", root);
    GameObject* leaf = GameObject::create("Leaf", mid);
    // Root has two receivers and Mid none, so the message must reach every handler on an object
    // and also climb past an object without any. That makes 3 pings, and 3 times 5 is 15.
    auto* r1 = root->addComponent<Receiver>();
    auto* r2 = root->addComponent<Receiver>();
    auto* r3 = leaf->addComponent<Receiver>();
    auto* sibling = GameObject::create("Other", root)->addComponent<Receiver>();
    leaf->sendMessageUpwards("Ping");
    leaf->sendMessageUpwards("Take", MessageArg(5));
    EXPECT_EQ(r1->plain + r2->plain + r3->plain, 3);
    EXPECT_EQ(r1->withArg + r2->withArg + r3->withArg, 15);
    EXPECT_EQ(sibling->plain, 0);
}

TEST_F(Messages, AMissingReceiverIsSilent) {
    GameObject* leaf = GameObject::create("Leaf", GameObject::create("Root"));
    LogCapture log;
    leaf->sendMessageUpwards("NobodyListens");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Messages, SingletonKeepsTheFirstAndDiscardsLaterOnes) {
    // The static pointer outlives a test, so it is cleared to make the next Keeper count as the
    // first.
    Keeper::instance = nullptr;
    auto* first = GameObject::create("First")->addComponent<Keeper>();
    EXPECT_EQ(Keeper::instance, first);
    // The kept singleton's object has moved to the persistent scene, so a scene change won't
    // destroy it.
    EXPECT_EQ(first->gameObject().scene(), &rt->persistentScene());

    GameObject* second = GameObject::create("Second");
    second->addComponent<Keeper>();
    EXPECT_EQ(Keeper::instance, first);
    EXPECT_EQ(second->getComponent<Keeper>(), nullptr); // the component went, the object stays
    EXPECT_NE(find("Second"), nullptr);

    auto* third = GameObject::create("Third");
    // The flag must be set before awake() reads it, and awake() runs inside addComponent. So the
    // component is made by hand and its ownership handed over afterwards; k must not be used once
    // it has been discarded.
    auto* k = std::make_unique<Keeper>().release();
    k->whole = true;
    third->addComponent(std::unique_ptr<Component>(k));
    EXPECT_EQ(find("Third"), nullptr); // discarded with its whole object
    EXPECT_EQ(Keeper::instance, first);
}
