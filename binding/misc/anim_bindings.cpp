#include "binding/misc/anim_bindings.h"

#include <list>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "binding/corvid/corvid.h"
#include "binding/std/container_binding.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/graphics/renderer.h"
#include "engine/anim/clip.h"
#include "engine/anim/clip_library.h"
#include "engine/anim/clip_object.h"
#include "engine/anim/clip_view_object.h"
#include "engine/anim/image_object.h"
#include "engine/anim/particle_object.h"
#include "engine/anim/path.h"
#include "engine/anim/path_object.h"
#include "engine/misc/xml_writer.h"

namespace brio::misc::anim {

/// The path argument of SetPath: an existing path object or nil. No temporary is made from a CPath,
/// because the clip object keeps pointing to the path object after the call.
struct PathObjectArgument {
    CPathObject* path;
};

}  // namespace brio::misc::anim

namespace corvid::impl {

template <>
struct ParameterMatcher<brio::misc::anim::PathObjectArgument> {
    using U = brio::misc::anim::CPathObject;
    using Storage = U*;
    static int MatchParam(lua_State* L, int idx, bool) {
        if (lua_isnil(L, idx)) return CostExact;
        return ParameterMatcherForClasses<U>::MatchParam(L, idx, false, false);
    }
    static bool ExtractParam(CHost* host, lua_State* L, int idx, Storage& out) {
        if (lua_isnil(L, idx)) {
            out = nullptr;
            return true;
        }
        out = ParameterMatcherForClasses<U>::Extract(host, L, idx, false);
        return out != nullptr;
    }
    static brio::misc::anim::PathObjectArgument Get(Storage& s) { return {s}; }
    static ShortString TypeName(CHost* host) { return GetTypeName(host, ClassTypeOf<U>(), false) + "*"; }
};

}  // namespace corvid::impl

namespace brio::misc {

namespace {

using anim::CClip;
using anim::CClipObject;
using anim::CClipObjectState;
using anim::CClipViewObject;
using anim::CImageObject;
using anim::CParticleObject;
using anim::CPath;
using anim::CPathObject;
using KeyState = CClipObject::KeyState;

/// The position, once checked to be an entry or the end of list: an entry removed since the walk
/// began is refused (reported as the call's failure), never followed.
template <class List, class It>
const It& CheckedPosition(const List& list, const It& it) {
    for (auto p = list.begin();; ++p) {
        if (p == it) return it;
        if (p == list.end()) throw std::out_of_range("the iterator's entry was removed");
    }
}

/// A read-only walk over a list: Get gives the current entry (nil past the end).
template <class List>
struct ConstListIterator {
    typename List::const_iterator it;
    const List* list;  ///< kept alive by the iterator's script object (a dependent class)

    void Next() {
        if (CheckedPosition(*list, it) != list->end()) ++it;
    }
    const typename List::value_type* Get() const {
        return CheckedPosition(*list, it) == list->end() ? nullptr : &*it;
    }
    bool IsEnd() const { return CheckedPosition(*list, it) == list->end(); }
};

/// A walk over a list whose entries may be changed through Get.
template <class List>
struct ListIterator {
    typename List::iterator it;
    List* list;

    void Next() {
        if (CheckedPosition(*list, it) != list->end()) ++it;
    }
    typename List::value_type* Get() { return CheckedPosition(*list, it) == list->end() ? nullptr : &*it; }
    const typename List::value_type* GetConst() const {
        return CheckedPosition(*list, typename List::const_iterator(it)) == list->cend() ? nullptr : &*it;
    }
    bool IsEnd() const { return CheckedPosition(*list, typename List::const_iterator(it)) == list->cend(); }
};

using ConstPointIterator = ConstListIterator<CPath::PointList>;
using ConstSegmentIterator = ConstListIterator<CPath::SegmentList>;
using KeyStateIterator = ListIterator<CClipObject::KeyStateList>;
using ConstKeyStateIterator = ConstListIterator<CClipObject::KeyStateList>;

std::size_t PathFootprint(const CPath& path) {
    return corvid::impl::ContainerFootprint(path.GetPoints()) +
           corvid::impl::ContainerFootprint(path.GetSegments());
}

/// A clip object's keys; a path object's path too.
template <class C>
std::size_t ClipObjectFootprint(const C& object) {
    std::size_t bytes = corvid::impl::ContainerFootprint(object.GetKeyStates());
    if constexpr (std::is_same_v<C, CPathObject>) bytes += PathFootprint(object.GetPathData());
    return bytes;
}

bool CheckRenderer(const graphics::CRenderer* renderer, const char* caller) {
    if (renderer) return true;
    GetLog().LogFormat(core::Error, "%s: no renderer to draw with", caller);
    return false;
}

// Paths.

CPath::Point* NewPoint(const Vector<float>& pos, const Vector<float>& control0, const Vector<float>& control1) {
    auto* point = new CPath::Point();
    point->a = pos;
    point->p1 = control0;
    point->p2 = control1;
    return point;
}

Vector<float>& ControlPoints(CPath::Point& point, int index) {
    static Vector<float> spare;
    if (index == 0) return point.p1;
    if (index == 1) return point.p2;
    return spare;
}

const Vector<float>& ConstControlPoints(const CPath::Point& point, int index) {
    static const Vector<float> spare;
    if (index == 0) return point.p1;
    if (index == 1) return point.p2;
    return spare;
}

CPath* CopyPath(const CPath& source) {
    auto* path = new CPath();
    path->SetClosed(source.IsClosed());
    path->SetLocation(source.GetLocation());
    for (const CPath::Point& point : source.GetPoints()) path->AddLocalPoint(point);
    return path;
}

void DrawPath(const CPath& path, graphics::CRenderer* renderer, const graphics::Color& color) {
    if (CheckRenderer(renderer, "CPath::Draw")) path.Draw(renderer, color);
}
void SetPathPoint(CPath& path, const CPath::Point& point, const CPath::Point& value) { path.SetPoint(&point, value); }
/// Nil when no segment holds the coefficient (an empty path, or past the end).
const CPath::Point* InsertPathPoint(CPath& path, float coef) {
    if (!path.GetSegmentByCoef(coef)) return nullptr;
    return path.InsertPoint(coef);
}
const Location GetPathLocation(const CPath& path) { return path.GetLocation(); }
unsigned int EnumPathPoints(const CPath& path) { return static_cast<unsigned int>(path.EnumPoints()); }
unsigned int EnumPathSegments(const CPath& path) { return static_cast<unsigned int>(path.EnumSegments()); }
ConstPointIterator GetPathPoints(const CPath& path) {
    return ConstPointIterator{path.GetPoints().begin(), &path.GetPoints()};
}
ConstSegmentIterator GetPathSegments(const CPath& path) {
    return ConstSegmentIterator{path.GetSegments().begin(), &path.GetSegments()};
}

// Clips.

void LoadClipFromGroup(CClip& clip, const core::CSettingsGroup& group) { clip.Load(group, true); }
void LoadClipById(CClip& clip, const std::string& id) { clip.Load(id, true); }
void DrawClip(const CClip& clip, graphics::CRenderer* renderer) {
    if (CheckRenderer(renderer, "CClip::Draw")) clip.Draw(renderer);
}
const Vector<float> GetClipPos(const CClip& clip) { return clip.GetPos(); }

// Clip objects.

void DrawObject(const CClipObject& object, graphics::CRenderer* renderer) {
    if (CheckRenderer(renderer, "CClipObject::Draw")) object.Draw(renderer);
}
void SetObjectPath(CClipObject& object, anim::PathObjectArgument path) { object.SetPath(path.path); }
KeyStateIterator GetKeyStates(CClipObject& object) {
    return KeyStateIterator{object.GetKeyStates().begin(), &object.GetKeyStates()};
}
ConstKeyStateIterator GetConstKeyStates(const CClipObject& object) {
    return ConstKeyStateIterator{object.GetKeyStates().begin(), &object.GetKeyStates()};
}
// Key states reach scripts as element references of their list: deleting or clearing ends them.
corvid::impl::ElementRef<KeyState> FindKeyStateRef(CClipObject& object, int time) {
    return {object.FindKeyState(time), &object.GetKeyStates()};
}
corvid::impl::ElementRef<KeyState> KeyStateAt(KeyStateIterator& it) {
    return {it.Get(), it.list};
}
corvid::impl::ElementRef<const KeyState> ConstKeyStateAt(const KeyStateIterator& it) {
    return {it.GetConst(), it.list};
}
corvid::impl::ElementRef<const KeyState> ConstKeyStateOf(const ConstKeyStateIterator& it) {
    return {it.Get(), it.list};
}
bool DeleteKeyStateOf(CClipObject& object, const KeyState* key, bool apply) {
    corvid::impl::NewEdition(&object.GetKeyStates());
    return object.DeleteKeyState(key, apply);
}
void ClearKeyStatesOf(CClipObject& object) {
    corvid::impl::NewEdition(&object.GetKeyStates());
    object.ClearKeyStates();
}
/// A non-string argument arrives as a null text, taken as the empty id.
const char* TextOrEmpty(const char* text) { return text ? text : ""; }
CParticleObject* NewParticleObject(const char* id) { return new CParticleObject(TextOrEmpty(id)); }
void SetParticle(CParticleObject& object, const char* id) { object.SetParticle(TextOrEmpty(id)); }
CImageObject* NewImageObject(const char* id) { return new CImageObject(TextOrEmpty(id)); }
void SetImage(CImageObject& object, const char* id) { object.SetImage(TextOrEmpty(id)); }

const char* PathClassType() { return "path"; }
const char* ParticleClassType() { return "particle"; }
const char* ImageClassType() { return "image"; }
const char* ClipClassType() { return "clip"; }

template <class H>
corvid::impl::CustomClass<H>* DeclareConstIterator(const char* name) {
    auto* cls = new corvid::impl::CustomClass<H>(name);
    cls->DeclareDependent()
        .DeclareMethod("Next", &H::Next).DeclareMethod("Get", &H::Get).DeclareMethod("IsEnd", &H::IsEnd);
    return cls;
}

corvid::impl::GenericClass* DeclarePathClass() {
    auto* cls = new corvid::impl::CustomClass<CPath>("CPath");
    cls->DeclareFootprint<&PathFootprint>()
        .DeclareConstructor<>()
        .DeclareFactoryConstructor<&CopyPath>(nullptr, true)
        .DeclareMethod("Draw", &DrawPath)
        .DeclareMethod("SetClosed", &CPath::SetClosed)
        .DeclareMethod("IsClosed", &CPath::IsClosed)
        .DeclareMethod("SetPoint", &SetPathPoint)
        .DeclareMethod("AddAbsPoint", &CPath::AddAbsPoint)
        .DeclareMethod("AddLocalPoint", &CPath::AddLocalPoint)
        .DeclareMethod("InsertPoint", &InsertPathPoint)
        .DeclareMethod("DeletePoint", &CPath::DeletePoint)
        .DeclareMethod("GetPosByCoef", &CPath::GetPosByCoef)
        .DeclareMethod("GetCoefByPos", &CPath::GetCoefByPos)
        .DeclareMethod("GetSegmentByCoef", &CPath::GetSegmentByCoef)
        .DeclareMethod("GetSegmentByPos", &CPath::GetSegmentByPos)
        .DeclareMethod("GetPointByPos", &CPath::GetPointByPos)
        .DeclareMethod("SetLocation", &CPath::SetLocation)
        .DeclareMethod("GetLocation", &GetPathLocation)
        .DeclareMethod("GetBoundRect", &CPath::GetBoundRect)
        .DeclareMethod("EnumPoints", &EnumPathPoints)
        .DeclareMethod("GetPointNum", &CPath::GetPointNum)
        .DeclareMethod("GetPoint", &CPath::GetPoint)
        .DeclareMethod("GetPoints", &GetPathPoints)
        .DeclareMethod("EnumSegments", &EnumPathSegments)
        .DeclareMethod("GetSegmentNum", &CPath::GetSegmentNum)
        .DeclareMethod("GetSegment", &CPath::GetSegment)
        .DeclareMethod("GetSegments", &GetPathSegments);
    return cls;
}

corvid::impl::GenericClass* DeclarePointClass() {
    auto* cls = new corvid::impl::CustomClass<CPath::Point>("Point");
    cls->DeclareExplicitConstructor<const CPath::Point&>()
        .DeclareFactoryConstructor<&NewPoint>()
        .DeclareMethod("ControlPoints", &ControlPoints)
        .DeclareMethod("ControlPoints", &ConstControlPoints)
        .DeclareMember("Pos", &CPath::Point::a);
    return cls;
}

corvid::impl::GenericClass* DeclareStateClass() {
    auto* cls = new corvid::impl::CustomClass<CClipObjectState>("CClipObjectState");
    cls->DeclareConstructor<>()
        .DeclareMember("Pos", &CClipObjectState::Pos)
        .DeclareMember("Coef", &CClipObjectState::Coef)
        .DeclareMember("Poly", &CClipObjectState::Poly)
        .DeclareMember("Angle", &CClipObjectState::Angle)
        .DeclareMember("Color", &CClipObjectState::Color)
        .DeclareMember("FlipFlags", &CClipObjectState::FlipFlags);
    return cls;
}

corvid::impl::GenericClass* DeclareClipObjectClass() {
    using C = CClipObject;
    auto* cls = new corvid::impl::CustomClass<C>("CClipObject");
    cls->DeclareFootprint<&ClipObjectFootprint<C>>()
        .AddEnumConstant("AnimationTypeOn\xF1" "e", C::AnimationTypeOnce)
        .AddEnumConstant("AnimationTypeLoop", C::AnimationTypeLoop)
        .AddEnumConstant("AnimationTypePingPong", C::AnimationTypePingPong)
        .AddEnumConstant("AnimationDirectionForward", C::AnimationDirectionForward)
        .AddEnumConstant("AnimationDirectionBackward", C::AnimationDirectionBackward)
        .DeclareMethod("Play", &C::Play)
        .DeclareMethod("Pause", &C::Pause)
        .DeclareMethod("Stop", &C::Stop)
        .DeclareMethod("SetAnimationType", &C::SetAnimationType)
        .DeclareMethod("GetAnimationType", &C::GetAnimationType)
        .DeclareMethod("SetAnimationDirection", &C::SetAnimationDirection)
        .DeclareMethod("GetAnimationDirection", &C::GetAnimationDirection)
        .DeclareMethod("SetTime", &C::SetTime)
        .DeclareMethod("GetTime", &C::GetTime)
        .DeclareMethod("GetPeriodTime", &C::GetPeriodTime)
        .DeclareMethod("InsertKeyState", &C::InsertKeyState)
        .DeclareMethod("DeleteKeyState", &DeleteKeyStateOf)
        .DeclareMethod("EnumKeyStates", &C::EnumKeyStates)
        .DeclareMethod("ClearKeyStates", &ClearKeyStatesOf)
        .DeclareMethod("FindKeyState", &FindKeyStateRef)
        .DeclareMethod("GetKeyStates", &GetKeyStates)
        .DeclareMethod("GetKeyStates", &GetConstKeyStates)
        .DeclareMethod("UpdateState", &C::UpdateState)
        .AddEnumConstant("FlipHorizontal", anim::FlipHorizontal)
        .AddEnumConstant("FlipVertical", anim::FlipVertical)
        .DeclareMethod("Save", &C::Save)
        .DeclareMethod("Reload", &C::Reload)
        .DeclareMethod("Load", &C::Load)
        .DeclareMethod("Draw", &DrawObject)
        .DeclareMethod("Update", &C::Update)
        .DeclareMethod("SetId", &C::SetId)
        .DeclareMethod("GetId", &C::GetId)
        .DeclareMethod("SetPos", &C::SetPos)
        .DeclareMethod("GetPos", &C::GetPos)
        .DeclareMethod("GetPoly", &C::GetPoly)
        .DeclareMethod("SetPoly", &C::SetPoly)
        .DeclareMethod("ResetPoly", &C::ResetPoly)
        .DeclareMethod("SetAngle", &C::SetAngle)
        .DeclareMethod("GetAngle", &C::GetAngle)
        .DeclareMethod("SetColor", &C::SetColor)
        .DeclareMethod("GetColor", &C::GetColor)
        .DeclareMethod("SetAdditiveBlend", &C::SetAdditiveBlend)
        .DeclareMethod("IsAdditiveBlend", &C::IsAdditiveBlend)
        .DeclareMethod("GetFlipFlags", &C::GetFlipFlags)
        .DeclareMethod("AddFlipFlags", &C::AddFlipFlags)
        .DeclareMethod("RemFlipFlags", &C::RemFlipFlags)
        .DeclareMethod("SetFlipFlags", &C::SetFlipFlags)
        .DeclareMethod("GetLocation", &C::GetLocation)
        .DeclareMethod("IsContains", &C::IsContains)
        .DeclareMethod("SnapToPath", &C::SnapToPath)
        .DeclareMethod("IsSnapToPath", &C::IsSnapToPath)
        .DeclareMethod("SetPath", &SetObjectPath)
        .DeclareMethod("GetPath", &C::GetPath)
        .DeclareMethod("SetUserFlags", &C::SetUserFlags)
        .DeclareMethod("GetUserFlags", &C::GetUserFlags)
        .DeclareMethod("SetVisible", &C::SetVisible)
        .DeclareMethod("IsVisible", &C::IsVisible)
        .DeclareMethod("GetType", &C::GetType)
        .DeclareMethod("GetState", &C::GetState)
        .DeclareMethod("GetResourceId", &C::GetResourceId);
    return cls;
}

corvid::impl::GenericClass* DeclareKeyStateClass() {
    auto* cls = new corvid::impl::CustomClass<KeyState>("KeyState");
    cls->DeclareMember("Time", &KeyState::Time)
        .DeclareMember("Interpolate", &KeyState::Interpolate)
        .DeclareMember("State", &KeyState::State);
    return cls;
}

corvid::impl::GenericClass* DeclareKeyStateConstIterator() {
    auto* cls = new corvid::impl::CustomClass<ConstKeyStateIterator>("ConstKeyStateIteratorT");
    cls->DeclareDependent()
        .DeclareMethod("Next", &ConstKeyStateIterator::Next)
        .DeclareMethod("Get", &ConstKeyStateOf)
        .DeclareMethod("IsEnd", &ConstKeyStateIterator::IsEnd);
    return cls;
}

corvid::impl::GenericClass* DeclareKeyStateIteratorClass() {
    auto* cls = new corvid::impl::CustomClass<KeyStateIterator>("KeyStateIteratorT");
    cls->DeclareDependent()
        .DeclareMethod("Get", &ConstKeyStateAt)
        .DeclareMethod("Get", &KeyStateAt)
        .DeclareMethod("Next", &KeyStateIterator::Next)
        .DeclareMethod("IsEnd", &KeyStateIterator::IsEnd);
    return cls;
}

corvid::impl::GenericClass* DeclarePathObjectClass() {
    auto* cls = new corvid::impl::CustomClass<CPathObject>("CPathObject");
    cls->DeclareBase<CClipObject>()
        .DeclareFootprint<&ClipObjectFootprint<CPathObject>>()
        .DeclareConstructor<>()
        .DeclareConstructor<const CPath&>()
        .DeclareMethod("GetPathData", static_cast<CPath& (CPathObject::*)()>(&CPathObject::GetPathData))
        .DeclareMethod("SetClosed", &CPathObject::SetClosed)
        .DeclareMethod("IsClosed", &CPathObject::IsClosed);
    return cls;
}

corvid::impl::GenericClass* DeclareParticleObjectClass() {
    using P = CParticleObject;
    auto* cls = new corvid::impl::CustomClass<P>("CParticleObject");
    cls->DeclareBase<CClipObject>()
        .DeclareFootprint<&ClipObjectFootprint<P>>()
        .DeclareConstructor<>()
        .DeclareFactoryConstructor<&NewParticleObject>()
        .DeclareMethod("SetParticle", &SetParticle)
        .DeclareMethod("GetParticleId", &P::GetParticleId)
        .DeclareMethod("SetFixEmitter", &P::SetFixEmitter)
        .DeclareMethod("IsFixEmitter", &P::IsFixEmitter)
        .DeclareMethod("SetAdvanceTime", &P::SetAdvanceTime)
        .DeclareMethod("GetAdvanceTime", &P::GetAdvanceTime)
        .DeclareMethod("SetScaleParticles", &P::SetScaleParticles)
        .DeclareMethod("IsScaleParticles", &P::IsScaleParticles);
    return cls;
}

corvid::impl::GenericClass* DeclareImageObjectClass() {
    auto* cls = new corvid::impl::CustomClass<CImageObject>("CImageObject");
    cls->DeclareBase<CClipObject>()
        .DeclareFootprint<&ClipObjectFootprint<CImageObject>>()
        .DeclareConstructor<>()
        .DeclareFactoryConstructor<&NewImageObject>()
        .DeclareMethod("SetImage", &SetImage)
        .DeclareMethod("GetImageId", &CImageObject::GetImageId);
    return cls;
}

corvid::impl::GenericClass* DeclareClipViewObjectClass() {
    auto* cls = new corvid::impl::CustomClass<CClipViewObject>("CClipViewObject");
    cls->DeclareBase<CClipObject>()
        .DeclareFootprint<&ClipObjectFootprint<CClipViewObject>>()
        .DeclareConstructor<>()
        .DeclareConstructor<const std::string&>()
        .DeclareMethod("SetClip", &CClipViewObject::SetClip)
        .DeclareMethod("GetClipId", &CClipViewObject::GetClipId);
    return cls;
}

corvid::impl::GenericClass* DeclareClipClass() {
    auto* cls = new corvid::impl::CustomClass<CClip>("CClip");
    cls->DeclareConstructor<>()
        .AddEnumConstant("FlipHorizontal", anim::FlipHorizontal)
        .AddEnumConstant("FlipVertical", anim::FlipVertical)
        .DeclareMethod("Update", &CClip::Update)
        .DeclareMethod("Draw", &DrawClip)
        .DeclareMethod("GetViewSize", &CClip::GetViewSize)
        .DeclareMethod("SetPos", &CClip::SetPos)
        .DeclareMethod("GetPos", &GetClipPos)
        .DeclareMethod("SetSize", &CClip::SetSize)
        .DeclareMethod("GetSize", &CClip::GetSize)
        .DeclareMethod("SetAngle", &CClip::SetAngle)
        .DeclareMethod("GetAngle", &CClip::GetAngle)
        .DeclareMethod("Load", static_cast<void (CClip::*)(const std::string&, bool)>(&CClip::Load))
        .DeclareMethod("Load", static_cast<void (CClip::*)(const core::CSettingsGroup&, bool)>(&CClip::Load))
        .DeclareMethod("Load", &LoadClipFromGroup)
        .DeclareMethod("Load", &LoadClipById);
    return cls;
}

}  // namespace

corvid::impl::DeclaratedNamespace* DeclareAnimNamespace() {
    return corvid::Namespace("anim")
        ->AddClass(DeclarePathClass())
        ->AddNamespace(corvid::Namespace("CPath")
                           ->AddClass(DeclarePointClass())
                           ->AddClass(new corvid::impl::CustomClass<CPath::Segment>("Segment"))
                           ->AddClass(DeclareConstIterator<ConstPointIterator>("ConstPointIteratorT"))
                           ->AddClass(DeclareConstIterator<ConstSegmentIterator>("ConstSegmentIteratorT")))
        ->AddClass(DeclareStateClass())
        ->AddClass(DeclareClipObjectClass())
        ->AddNamespace(corvid::Namespace("CClipObject")
                           ->AddClass(DeclareKeyStateClass())
                           ->AddClass(new corvid::impl::CustomClass<CClipObject::LoadPathHelper>("LoadPathHelper"))
                           ->AddClass(DeclareKeyStateIteratorClass())
                           ->AddClass(DeclareKeyStateConstIterator()))
        ->AddClass(DeclarePathObjectClass())
        ->AddNamespace(corvid::Namespace("CPathObject")->AddFunction(corvid::Function("GetClassType", &PathClassType)))
        ->AddClass(DeclareParticleObjectClass())
        ->AddNamespace(
            corvid::Namespace("CParticleObject")->AddFunction(corvid::Function("GetClassType", &ParticleClassType)))
        ->AddClass(DeclareImageObjectClass())
        ->AddNamespace(
            corvid::Namespace("CImageObject")->AddFunction(corvid::Function("GetClassType", &ImageClassType)))
        ->AddClass(DeclareClipViewObjectClass())
        ->AddNamespace(
            corvid::Namespace("CClipViewObject")->AddFunction(corvid::Function("GetClassType", &ClipClassType)))
        ->AddClass(DeclareClipClass())
        ->AddNamespace(corvid::Namespace("CClip")
                           ->AddFunction(corvid::Function("GetClipsInfo", &GetClipsInfo))
                           ->AddFunction(corvid::Function("ReloadClips", &ReloadClips)));
}

}  // namespace brio::misc
