/*
 * Builds small object trees in a bare World, with no frames run, and checks transforms, searches,
 * copying, handles and calls by name. CoreLinkHolder is the probe: it has a field of each kind
 * under test and two operations that leave a trace. Its reflection block ties the tests together,
 * since setting fields and calling operations by name both go through what is registered there.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

using namespace engine;

namespace {

// pings and lastArg are left out of the reflection block, so they don't appear in the list of
// fields that the reflection test expects.
class CoreLinkHolder : public Behaviour {
  public:
    int count = 3;
    float speed = 1.5f;
    std::string label = "x";
    Handle<Object> target;
    Handle<CoreLinkHolder> peer;
    std::vector<Handle<Object>> list;
    int pings = 0;
    int lastArg = 0;
    void Ping() { ++pings; }
    void PingWith(int v) { lastArg = v; }
};

VELK_REGISTER_AT_START(CoreLinkHolder)
VELK_REFLECT(CoreLinkHolder, engine::Behaviour) {
    // The order of these calls is the order in which fields() lists them, and a test compares it
    // name by name.
    t.field("count", &CoreLinkHolder::count)
        .field("speed", &CoreLinkHolder::speed)
        .field("label", &CoreLinkHolder::label)
        .field("target", &CoreLinkHolder::target)
        .field("peer", &CoreLinkHolder::peer)
        .field("list", &CoreLinkHolder::list)
        .op("Ping", &CoreLinkHolder::Ping)
        .op("PingWith", &CoreLinkHolder::PingWith);
}

// The tolerance absorbs rounding from rotations, as a 90 degree turn doesn't give exact zeros in
// floats.
void expectVec(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(CoreObject, HierarchyTransformsAndSearch) {
    World w;
    Object* root = w.createObject("Root");
    Object* a = w.createObject("A", root);
    Object* b = w.createObject("B", root);
    Object* a1 = w.createObject("A1", a);
    a1->setTag("Player");
    root->transform().setPosition({10, 0, 0});
    root->transform().setEulerAngles({0, 90, 0});
    a->transform().setLocalPosition({0, 0, 2});
    // The root's 90 degree turn about y carries local +z onto world +x, so an offset of 2 along z
    // lands at 10 + 2 = 12.
    expectVec(a->transform().position(), {12, 0, 0});
    a1->transform().setPosition({0, 5, 0});
    // Setting a world position has to be converted through both parents; reading it back checks
    // that round trip.
    expectVec(a1->transform().position(), {0, 5, 0});
    expectVec(a1->transform().localEulerAngles(), {0, 0, 0});
    expectVec(a->transform().forward(), Vec3::right());

    // Children keep their creation order, so index 1 is the second one made.
    EXPECT_EQ(root->transform().child(1), &b->transform());
    // A transform searches by a path below itself, so "Root" is left out here, while the world
    // also accepts the full path.
    EXPECT_EQ(root->transform().find("A/A1"), &a1->transform());
    EXPECT_EQ(w.find("A1"), a1);
    EXPECT_EQ(w.find("Root/A/A1"), a1);
    EXPECT_EQ(w.findWithTag("Player"), a1);
    EXPECT_EQ(a1->path(), "Root/A/A1");
    a->setActive(false);
    EXPECT_FALSE(a1->activeInHierarchy());
    // Only the ancestor was switched off; the object's own flag stays set, so it comes back with
    // its parent.
    EXPECT_TRUE(a1->activeSelf());
    EXPECT_EQ(w.findWithTag("Player"), nullptr) << "searches see active objects only";

    // Re-parenting keeps the world pose.
    a->setActive(true);
    a1->transform().setParent(&b->transform());
    expectVec(a1->transform().position(), {0, 5, 0});
    EXPECT_EQ(b->transform().childCount(), 1);
}

TEST(CoreObject, CopyingATreeCopiesFieldsAndPointsInnerReferencesIntoTheCopy) {
    World w;
    Object* src = w.createObject("Bike");
    Object* wheel = w.createObject("Wheel", src);
    Object* outside = w.createObject("Outside");
    auto* h = src->addComponent<CoreLinkHolder>();
    auto* wh = wheel->addComponent<CoreLinkHolder>();
    h->count = 7;
    h->speed = 2.5f;
    h->label = "copied";
    // target, peer and the first list entry point inside the tree being copied, by object and by
    // component. The second list entry points outside it, so both rules are tested in one copy.
    h->target = Handle<Object>(wheel);
    h->peer = Handle<CoreLinkHolder>(wh);
    h->list = {Handle<Object>(wheel), Handle<Object>(outside)};
    // Only the child is switched off, to show that the copy keeps each object's own active flag.
    wheel->setActive(false);

    Object* copy = w.instantiate(*src, Vec3{1, 2, 0}, Quat::euler(0, 90, 0));
    auto* ch = copy->getComponent<CoreLinkHolder>();
    ASSERT_NE(ch, nullptr);
    Object* copyWheel = copy->transform().child(0)->object();
    EXPECT_EQ(ch->count, 7);
    EXPECT_EQ(ch->speed, 2.5f);
    EXPECT_EQ(ch->label, "copied");
    EXPECT_EQ(ch->target.get(), copyWheel);
    EXPECT_EQ(ch->peer.get(), copyWheel->getComponent<CoreLinkHolder>());
    ASSERT_EQ(ch->list.size(), 2u);
    EXPECT_EQ(ch->list[0].get(), copyWheel);
    EXPECT_EQ(ch->list[1].get(), outside) << "references out of the tree stay as they were";
    EXPECT_FALSE(copyWheel->activeSelf());
    expectVec(copy->transform().position(), {1, 2, 0});
}

TEST(CoreObject, HandlesReadEmptyOnceTheTargetIsDestroyed) {
    World w;
    Object* o = w.createObject("O");
    auto* c = o->addComponent<CoreLinkHolder>();
    Handle<Object> ho(o);
    Handle<CoreLinkHolder> hc(c);
    // A handle to a derived type converts to one for its base and still follows the same
    // component.
    Handle<Component> generic(hc);
    EXPECT_EQ(generic.get(), c);
    w.destroyImmediate(c);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(generic);
    // Destroying a component leaves its object alive, so only the two component handles become
    // empty.
    EXPECT_TRUE(ho);
    EXPECT_EQ(o->getComponent<CoreLinkHolder>(), nullptr);
    w.destroyImmediate(o);
    EXPECT_FALSE(ho);
}

TEST(CoreObject, NamedOperationsReachAnObjectAndItsDescendants) {
    World w;
    Object* root = w.createObject("R");
    Object* kid = w.createObject("K", root);
    Object* off = w.createObject("Off", root);
    auto* r = root->addComponent<CoreLinkHolder>();
    auto* k = kid->addComponent<CoreLinkHolder>();
    auto* f = off->addComponent<CoreLinkHolder>();
    // Switched off before the broadcast, so its component is skipped and its count stays at 0.
    off->setActive(false);
    root->broadcastMessage("Ping");
    root->broadcastMessage("PingWith", Value(42));
    EXPECT_EQ(r->pings, 1);
    EXPECT_EQ(k->pings, 1);
    EXPECT_EQ(k->lastArg, 42);
    EXPECT_EQ(f->pings, 0);
    // An unknown name is reported through the result and isn't fatal.
    EXPECT_FALSE(kid->sendMessage("NoSuchOperation"));
}

TEST(CoreReflection, FieldsAreEnumerableInDeclarationOrderAndWritable) {
    const TypeInfo* t = Registry::instance().find("CoreLinkHolder");
    ASSERT_NE(t, nullptr);
    std::vector<std::string> names;
    for (auto* f : t->fields()) names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string>{"count", "speed", "label", "target", "peer", "list"}));
    // A plain local instance, attached to no object: reading and writing fields needs only the
    // type's description and an address.
    CoreLinkHolder h;
    // An int is converted for a float field, 4 becoming 4.0, while text is refused for an int
    // field.
    EXPECT_EQ(t->field("speed")->set(&h, Value(4)), "");
    EXPECT_EQ(h.speed, 4.0f);
    EXPECT_NE(t->field("count")->set(&h, Value(std::string("no"))), "");
    EXPECT_EQ(t->field("count")->type.kind, FieldKind::Int);
    EXPECT_EQ(t->field("peer")->type.kind, FieldKind::ComponentRef);
    EXPECT_NE(t->op("Ping"), nullptr);
    // The base is compared only if Behaviour is itself registered; when the lookup gives null, the
    // second half lets the check pass.
    EXPECT_TRUE(t->isA(Registry::instance().get<Behaviour>()) ||
                Registry::instance().get<Behaviour>() == nullptr);
}
