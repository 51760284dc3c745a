/*
 * Walks a list of bone pairs and gives each ReTarget the place and rotation of its Target, at
 * start and on each respawn event it is subscribed to.
 */
#include "game/ride/RagDollDataCopier.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/core/VelkEvents.h"

namespace game {

VELK_RECORD(JointData) {
    t.field("Target", &JointData::Target).field("ReTarget", &JointData::ReTarget);
}

void RagDollDataCopier::onEnable() {
    // The bike raises this event before it hides the ragdoll and moves itself to the checkpoint.
    subscribe(VelkEvents::OnPlayerRespawn, &RagDollDataCopier::OnPlayerRespawn);
    Velk::onEnable();
}

void RagDollDataCopier::onDisable() {
    unsubscribe(VelkEvents::OnPlayerRespawn, &RagDollDataCopier::OnPlayerRespawn);
    Velk::onDisable();
}

void RagDollDataCopier::onStart() {
    SetToPose();
}

void RagDollDataCopier::OnPlayerRespawn(const Sender&, const EventArgs&) {
    SetToPose();
}

void RagDollDataCopier::SetToPose() {
    for (const JointData& j : bodyParts) {
        engine::Transform* from = j.Target.get();
        engine::Transform* to = j.ReTarget.get();
        // A pair with an unset or lost bone is reported and skipped; the remaining pairs are still
        // copied.
        if (!from || !to) {
            engine::log::warning("RagDollDataCopier on '" + object()->name() +
                                 "' has a bone pair with a missing bone");
            continue;
        }
        // These are world values: moving a parent later would drag an already placed child off its
        // target.
        to->setPosition(from->position());
        to->setRotation(from->rotation());
    }
}

VELK_REFLECT(RagDollDataCopier, Velk) {
    t.field("bodyTransform", &RagDollDataCopier::bodyTransform)
        .field("bodyParts", &RagDollDataCopier::bodyParts)
        .op("SetToPose", &RagDollDataCopier::SetToPose)
        .op("GrabData", &RagDollDataCopier::GrabData);
}

}  // namespace game
