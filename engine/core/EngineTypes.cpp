/*
 * Registers the engine's reflected types and its asset loaders through one call, registerTypes().
 * Three name lists are each expanded twice, first into declarations and then into calls, so the
 * two can't drift apart. The calls run enums first, then records, component types and loaders.
 */
#include "engine/core/EngineTypes.h"

// Every VELK_ENUM, VELK_RECORD and VELK_REFLECT of engine/, by the name it was given: a new type adds its
// line here (the registry test fails for one that is missing).
#define VELK_ENGINE_ENUMS(X)  \
    X(CapsuleDirection)       \
    X(ForceMode)              \
    X(MeshKind)               \
    X(RigidbodyConstraint)    \
    X(RigidbodyInterpolation) \
    X(ShaderKind)             \
    X(UiFillMethod)           \
    X(UiShape)                \
    X(UiSliderDirection)      \
    X(UiTextAlignment)

#define VELK_ENGINE_RECORDS(X) \
    X(JointSpring)             \
    X(UiBinding)               \
    X(WheelFrictionCurve)

// Each entry is pasted into a function name, so it must be a bare identifier without a namespace.
#define VELK_ENGINE_TYPES(X) \
    X(Animator)              \
    X(AudioSource)           \
    X(BloomEffect)           \
    X(BlurEffect)            \
    X(BoxCollider)           \
    X(Camera)                \
    X(Canvas)                \
    X(CanvasGroup)           \
    X(CapsuleCollider)       \
    X(CharacterJoint)        \
    X(Collider)              \
    X(ColorCurvesEffect)     \
    X(FixedJoint)            \
    X(Joint)                 \
    X(Light)                 \
    X(MeshRenderer)          \
    X(ProfileCollider)       \
    X(ProfileMesh)           \
    X(RenderSettings)        \
    X(RigidBody)             \
    X(SphereCollider)        \
    X(UiButton)              \
    X(UiEventTrigger)        \
    X(UiGraphic)             \
    X(UiImage)               \
    X(UiInputEcho)           \
    X(UiMeshEffect)          \
    X(UiRect)                \
    X(UiSelectable)          \
    X(UiSlider)              \
    X(UiText)                \
    X(WheelCollider)

namespace engine {

// X(Light) becomes void velkRegister_Light(); inside namespace engine. A listed name whose
// function is defined nowhere fails at link time.
#define VELK_DECLARE(Type) void velkRegister_##Type();
VELK_ENGINE_ENUMS(VELK_DECLARE)
VELK_ENGINE_RECORDS(VELK_DECLARE)
VELK_ENGINE_TYPES(VELK_DECLARE)
#undef VELK_DECLARE

void registerTemplateLoader();
void registerMaterialLoader();
void registerTextureLoader();
void registerAudioClipLoader();

namespace {

void registerAll() {
#define VELK_CALL(Type) velkRegister_##Type();
    VELK_ENGINE_ENUMS(VELK_CALL)
    VELK_ENGINE_RECORDS(VELK_CALL)
    VELK_ENGINE_TYPES(VELK_CALL)
#undef VELK_CALL
    registerTemplateLoader();
    registerMaterialLoader();
    registerTextureLoader();
    registerAudioClipLoader();
}

}  // namespace

// The static's initialiser runs on the first call only, and later calls do nothing. The comma
// expression runs registerAll() and yields true, since a void call can't initialise a bool.
void registerTypes() {
    // Registering twice would replace type records that loaded scenes still point to.
    [[maybe_unused]] static const bool done = (registerAll(), true);
}

}  // namespace engine
