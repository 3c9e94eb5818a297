// Registration of the renderer's and the images' script interface (brio.graphics).
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "binding/corvid/corvid.h"
#include "binding/std/container_binding.h"
#include "engine/core/log.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/animated_texture.h"
#include "engine/base/color.h"
#include "engine/graphics/font.h"
#include "engine/graphics/image.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"

namespace brio::graphics {

namespace {

namespace ci = corvid::impl;
using corvid::Function;
using Resolution = CRenderer::Resolution;
using ResolutionList = std::list<Resolution>;

// Colour factories: the packed form and the channel forms.
Color* NewColor() { return new Color(); }
Color* NewPackedColor(std::uint32_t argb) { return new Color(Color::FromPacked(argb)); }
Color* NewRgbColor(int r, int g, int b) { return new Color(r, g, b); }
Color* NewRgbaColor(int r, int g, int b, int a) { return new Color(r, g, b, a); }

ci::GenericClass* DeclareColorClass() {
    auto* cls = new ci::CustomClass<Color>("Color");
    cls->DeclareFactoryConstructor<&NewColor>()
        .DeclareFactoryConstructor<&NewPackedColor>()
        .DeclareFactoryConstructor<&NewRgbColor>()
        .DeclareFactoryConstructor<&NewRgbaColor>()
        .DeclareExplicitConstructor<const Color&>()
        .DeclareOperatorMethod(ci::OpMul, &Color::operator*)
        .DeclareMember("Red", &Color::r)
        .DeclareMember("Green", &Color::g)
        .DeclareMember("Blue", &Color::b)
        .DeclareMember("Alpha", &Color::a);
    return cls;
}

const CAnimatedTexture* FontTexture(CFont& font) { return font.GetTexture(); }
int FontPixHeight(CFont& font) { return font.GetPixelHeight(); }
void SetFontPixHeight(CFont& font, int value) { font.SetPixelHeight(value); }
int FontSpaceWidth(CFont& font) { return font.GetSpace(); }
void SetFontSpaceWidth(CFont& font, int value) { font.SetSpace(value); }
int FontLineSpacing(CFont& font) { return font.GetLineGap(); }
void SetFontLineSpacing(CFont& font, int value) { font.SetLineGap(value); }

ci::GenericClass* DeclareFontClass() {
    auto* cls = new ci::CustomClass<CFont>("CFont");
    cls->DeclareMethod("GetStringWidth", &CFont::GetStringWidth)
        .DeclareFreeProperty("PixHeight", &FontPixHeight, &SetFontPixHeight)
        .DeclareFreeProperty("SpaceWidth", &FontSpaceWidth, &SetFontSpaceWidth)
        .DeclareFreeProperty("LineSpacing", &FontLineSpacing, &SetFontLineSpacing)
        .DeclareFreeProperty("Texture", &FontTexture);
    return cls;
}

float AnimTime(CAnimatedTexture& texture) { return texture.GetTotalTime(); }
void SetAnimTime(CAnimatedTexture& texture, float time) { texture.SetTotalTime(time); }

ci::GenericClass* DeclareAnimatedTextureClass() {
    auto* cls = new ci::CustomClass<CAnimatedTexture>("CAnimatedTexture");
    cls->DeclareConstructor<>()
        .DeclareMethod("GetTexture", &CAnimatedTexture::GetTexture)
        .DeclareMethod("GetFrameTime", &CAnimatedTexture::GetFrameTime)
        .DeclareMethod("GetWidth", &CAnimatedTexture::GetWidth)
        .DeclareMethod("GetHeight", &CAnimatedTexture::GetHeight)
        .DeclareMethod("IsAnimated", &CAnimatedTexture::IsAnimated)
        .DeclareFreeProperty("AnimTime", &AnimTime, &SetAnimTime);
    return cls;
}

ci::GenericClass* DeclareSurfaceClass() {
    auto* cls = new ci::CustomClass<CSurface>("CSurface");
    cls->AddIntConstant("PF_R5G6B5", CSurface::PF_R5G6B5)
        .AddIntConstant("PF_A1R5G5B5", CSurface::PF_A1R5G5B5)
        .AddIntConstant("PF_A4R4G4B4", CSurface::PF_A4R4G4B4)
        .AddIntConstant("PF_A8R8G8B8", CSurface::PF_A8R8G8B8)
        .AddIntConstant("PF_X8R8G8B8", CSurface::PF_X8R8G8B8);
    cls->DeclareMethod("IsValid", &CSurface::IsValid)
        .DeclareMethod("GetWidth", &CSurface::GetWidth)
        .DeclareMethod("GetHeight", &CSurface::GetHeight);
    return cls;
}

std::uint32_t TexturePixel(const CTexture& texture, int x, int y) { return texture.Pixel(x, y); }

ci::GenericClass* DeclareTextureClass() {
    auto* cls = new ci::CustomClass<CTexture>("CTexture");
    cls->DeclareConstructor<>()
        .DeclareMethod("CreateBuffer", &CTexture::CreateBuffer)
        .DeclareMethod("LoadBuffer", &CTexture::LoadBuffer)
        .DeclareMethod("DropBuffer", &CTexture::DropBuffer)
        .DeclareMethod("Pixel", &TexturePixel)
        .DeclareMethod("CommitBits", &CTexture::CommitBits)
        .DeclareMethod("GetRect", &CTexture::GetRect);
    return cls;
}

ci::GenericClass* DeclareResolutionClass() {
    auto* cls = new ci::CustomClass<Resolution>("Resolution");
    cls->DeclareMember("Width", &Resolution::Width)
        .DeclareMember("Height", &Resolution::Height)
        .DeclareMember("Bpp32", &Resolution::Bpp32);
    return cls;
}

// Display-mode records have no ordering: merging appends, removing by value erases nothing.
void Merge(ResolutionList& list, corvid::impl::ExistingRef<ResolutionList> other) {
    if (&other.object != &list) list.splice(list.end(), other.object);
}
void Remove(ResolutionList&, const Resolution&) {}
void Reverse(ResolutionList& list) { list.reverse(); }

ci::DeclaratedNamespace* DeclareResolutionList() {
    using P = ci::ContainerIterators<ResolutionList>;
    auto* iterators = corvid::Namespace("ResolutionsT");
    auto* it = ci::DeclareIteratorClass<P::Iterator>("iterator");
    ci::DeclareValueProperty<P::Iterator, true>(*it);
    auto* cit = ci::DeclareIteratorClass<P::ConstIterator>("const_iterator");
    ci::DeclareValueProperty<P::ConstIterator, false>(*cit);
    auto* rit = ci::DeclareIteratorClass<P::ReverseIterator>("reverse_iterator");
    ci::DeclareValueProperty<P::ReverseIterator, true>(*rit);
    auto* crit = ci::DeclareIteratorClass<P::ConstReverseIterator>("const_reverse_iterator");
    ci::DeclareValueProperty<P::ConstReverseIterator, false>(*crit);
    iterators->AddClass(it)->AddClass(cit)->AddClass(rit)->AddClass(crit);

    using W = ci::container_detail::SequenceWrappers<ResolutionList>;
    auto* cls = ci::DeclareContainerClass<ResolutionList>("ResolutionsT");
    ci::DeclareSizedConstructorsAndAssign(*cls)
        .DeclareMethod("back", &W::Back)
        .DeclareMethod("back", &W::ConstBack)
        .DeclareMethod("front", &W::Front)
        .DeclareMethod("front", &W::ConstFront)
        .DeclareMethod("insert", &W::InsertCopies)
        .DeclareMethod("insert", &W::InsertOne)
        .DeclareMethod("max_size", &W::MaxSize)
        .DeclareMethod("merge", &Merge)
        .DeclareMethod("pop_back", &W::PopBack)
        .DeclareMethod("pop_front", &W::PopFront)
        .DeclareMethod("push_back", &W::PushBack)
        .DeclareMethod("push_front", &W::PushFront)
        .DeclareMethod("remove", &Remove)
        .DeclareMethod("reverse", &Reverse)
        .DeclareMethod("resize", &W::ResizeWith)
        .DeclareMethod("resize", &W::Resize);
    return corvid::Namespace("")->AddClass(cls)->AddNamespace(iterators);
}

void GetAvailableResolutions(const CRenderer& renderer, corvid::impl::ExistingRef<ResolutionList> list) {
    std::vector<Resolution> modes;
    renderer.GetAvailableResolutions(modes);
    corvid::impl::NewEdition(&list.object);  // the elements a script took of the list end here
    list.object.assign(modes.begin(), modes.end());
}
void SetBlendMode(CRenderer& renderer, int mode) {
    renderer.SetBlendMode(mode == CRenderer::BlendAdditive ? CRenderer::BlendAdditive : CRenderer::BlendNormal);
}
using TextureAt = void (CRenderer::*)(const CTexture*, float, float, const Color&) const;
using TextureInto = void (CRenderer::*)(const CTexture*, const misc::Rect<float>&, const misc::Rect<int>&,
                                        const Color&) const;
using StringAt = void (CRenderer::*)(const CFont*, const std::wstring&, float, float, int, int, float,
                                     const Color&, const Color&) const;
// A null texture with an empty source rectangle would need the texture's size: it draws nothing.
void RenderTextureBox(const CRenderer& renderer, const CTexture* texture, const misc::Rect<float>& dest,
                      const misc::Rect<int>& source, const Color& color) {
    if (texture == nullptr) return;
    renderer.RenderTextureBox(texture, dest, source, color);
}

ci::GenericClass* DeclareRendererClass() {
    auto* cls = new ci::CustomClass<CRenderer>("CRenderer");
    cls->AddIntConstant("BlendNormal", CRenderer::BlendNormal)
        .AddIntConstant("BlendAdditive", CRenderer::BlendAdditive);
    return cls;
}

void DeclareRendererMethods(ci::CustomClass<CRenderer>& cls) {
    cls.DeclareMethod("InitWindow", &CRenderer::InitWindow)
        .DeclareMethod("UpdateWindowInfo", &CRenderer::UpdateWindowInfo)
        .DeclareMethod("InitDDraw", &CRenderer::InitDDraw)
        .DeclareMethod("ReleaseDDraw", &CRenderer::ReleaseDDraw)
        .DeclareMethod("SetSourceResolution", &CRenderer::SetSourceResolution)
        .DeclareMethod("GetSourceResolution", &CRenderer::GetSourceResolution)
        .DeclareMethod("CreateSurface", &CRenderer::CreateSurface)
        .DeclareMethod("CreateSurfaceCopy", &CRenderer::CreateSurfaceCopy)
        .DeclareMethod("RenderLine", &CRenderer::RenderLine)
        .DeclareMethod("RenderFilledPoly4", &CRenderer::RenderFilledPoly4)
        .DeclareMethod("RenderString", static_cast<StringAt>(&CRenderer::RenderString))
        .DeclareMethod("RenderTexture", static_cast<TextureAt>(&CRenderer::RenderTexture))
        .DeclareMethod("RenderTexture", static_cast<TextureInto>(&CRenderer::RenderTexture))
        .DeclareMethod("RenderTextureBox", &RenderTextureBox)
        .DeclareMethod("BeginScene", &CRenderer::BeginScene)
        .DeclareMethod("EndScene", &CRenderer::EndScene)
        .DeclareMethod("SetBlendMode", &SetBlendMode)
        .DeclareMethod("SetColor", &CRenderer::SetColor)
        .DeclareMethod("GetColor", &CRenderer::GetColor)
        .DeclareMethod("ApplyMatrix", &CRenderer::ApplyMatrix)
        .DeclareMethod("GetMatrix", &CRenderer::GetMatrix)
        .DeclareMethod("SetClipPoly", &CRenderer::SetClipPoly)
        .DeclareMethod("PushState", &CRenderer::PushState)
        .DeclareMethod("PopState", &CRenderer::PopState)
        .DeclareMethod("GetWidth", &CRenderer::GetWidth)
        .DeclareMethod("GetHeight", &CRenderer::GetHeight)
        .DeclareMethod("Is32BPP", &CRenderer::Is32BPP)
        .DeclareMethod("IsFullscreen", &CRenderer::IsFullscreen)
        .DeclareMethod("GetActiveRect", &CRenderer::GetActiveRect)
        .DeclareMethod("GetScale", &CRenderer::GetScale)
        .DeclareMethod("GetAvailableResolutions", &GetAvailableResolutions);
}

CImage* NewImageById(const std::wstring& id) { return new CImage(id); }
// An image keeps its texture's address: a texture value of a script's own is refused.
CImage* NewImageOfTexture(ci::KeptPointer<const CAnimatedTexture> texture) { return new CImage(texture); }
void SetTextureOf(CImage& image, ci::KeptPointer<const CAnimatedTexture> texture, bool reset) {
    image.SetTexture(texture, reset);
}
// An image's texture is the current resource manager's and lives as long as it; one of no manager is
// nil.
ci::LivesWith<const CAnimatedTexture> ImageTexture(const CImage& image) {
    const core::CResourceManager* manager = core::CResourceManager::GetCurrent();
    const CAnimatedTexture* texture = image.GetTexture();
    if (!manager || !manager->HoldsTexture(texture)) return {nullptr, nullptr};
    return {texture, &manager->GetLifetime()};
}
// A null renderer draws nothing.
void DrawImage(const CImage& image, CRenderer* renderer) {
    if (renderer != nullptr) image.Draw(renderer);
}
void DrawImageInto(const CImage& image, CRenderer* renderer, const misc::Rect<float>& rect) {
    if (renderer != nullptr) image.Draw(renderer, rect);
}
void DrawImageTransformed(const CImage& image, CRenderer* renderer, const misc::Matrix<float>& matrix) {
    if (renderer != nullptr) image.DrawTransformed(renderer, matrix);
}
void DrawImageTransformedInto(const CImage& image, CRenderer* renderer, const misc::Rect<float>& rect,
                              const misc::Matrix<float>& matrix) {
    if (renderer != nullptr) image.DrawTransformed(renderer, rect, matrix);
}
using SetTextureById = void (CImage::*)(const std::wstring&, bool);
using ConstRect = const misc::Rect<float>& (CImage::*)() const;

ci::GenericClass* DeclareImageClass() {
    auto* cls = new ci::CustomClass<CImage>("CImage");
    cls->AddIntConstant("FlagBoxImage", CImage::FlagBoxImage).AddIntConstant("FlagIntDest", CImage::FlagIntDest);
    return cls;
}

void DeclareImageMembers(ci::CustomClass<CImage>& cls) {
    cls.DeclareFactoryConstructor<&NewImageById>()
        .DeclareFactoryConstructor<&NewImageOfTexture>()
        .DeclareMethod("Load", &CImage::Load)
        .DeclareMethod("Init", &CImage::Init)
        .DeclareMethod("SetTexture", &SetTextureOf)
        .DeclareMethod("SetTexture", static_cast<SetTextureById>(&CImage::SetTexture))
        .DeclareMethod("GetTexture", &ImageTexture)
        .DeclareMethod("GetTextureSize", &CImage::GetTextureSize)
        .DeclareMethod("Draw", &DrawImage)
        .DeclareMethod("Draw", &DrawImageInto)
        .DeclareMethod("DrawTransformed", &DrawImageTransformed)
        .DeclareMethod("DrawTransformed", &DrawImageTransformedInto)
        .DeclareMethod("SetRect", &CImage::SetRect)
        .DeclareMethod("GetRect", static_cast<ConstRect>(&CImage::GetRect))
        .DeclareMethod("SetSourceRect", &CImage::SetSourceRect)
        .DeclareMethod("GetSourceRect", &CImage::GetSourceRect)
        .DeclareMethod("SetTransformationMatrix", &CImage::SetTransformationMatrix)
        .DeclareMethod("GetTransformationMatrix", &CImage::GetTransformationMatrix)
        .DeclareMethod("SetScale", &CImage::SetScale)
        .DeclareMethod("GetScale", &CImage::GetScale)
        .DeclareMethod("SetColor", &CImage::SetColor)
        .DeclareMethod("GetColor", &CImage::GetColor)
        .DeclareMethod("SetFlags", &CImage::SetFlags)
        .DeclareMethod("GetFlags", &CImage::GetFlags)
        .DeclareMethod("IsAnimated", &CImage::IsAnimated)
        .DeclareMethod("GetFrameCount", &CImage::GetFrameCount)
        .DeclareMethod("PauseAnimation", &CImage::PauseAnimation)
        .DeclareMethod("SetAnimationK", &CImage::SetAnimationK)
        .DeclareMethod("GetAnimationK", &CImage::GetAnimationK)
        .DeclareMethod("SetFrame", &CImage::SetFrame)
        .DeclareMethod("SetTime", &CImage::SetTime)
        .DeclareMethod("GetTime", &CImage::GetTime);
}

void RenderRectOrNothing(CRenderer* renderer, const misc::Rect<float>& rect, const Color& color) {
    if (renderer != nullptr) RenderRect(renderer, rect, color);
}

}  // namespace

void RegisterBindings(lua::CLua& lua) {
    ci::GenericClass* image = DeclareImageClass();
    ci::GenericClass* animated = DeclareAnimatedTextureClass();
    ci::GenericClass* surface = DeclareSurfaceClass();
    ci::GenericClass* resolution = DeclareResolutionClass();
    ci::GenericClass* renderer = DeclareRendererClass();
    ci::GenericClass* font = DeclareFontClass();
    ci::GenericClass* color = DeclareColorClass();
    auto* loadParticles = Function("LoadParticles", &LoadParticles);
    DeclareImageMembers(*static_cast<ci::CustomClass<CImage>*>(image));
    ci::GenericClass* texture = DeclareTextureClass();
    ci::DeclaratedNamespace* resolutions = DeclareResolutionList();
    DeclareRendererMethods(*static_cast<ci::CustomClass<CRenderer>*>(renderer));
    static_cast<ci::CustomClass<Color>*>(color)->DeclareOperator<ci::OpEq, 0, 1, ci::ConstSelfTypeTag>();
    auto* renderRect = Function("RenderRect", &RenderRectOrNothing);
    auto* getLog = Function("GetLog", &lua::GetLog);

    auto* rendererNamespace = corvid::Namespace("CRenderer")->AddClass(resolution);
    rendererNamespace->AddNamespace(resolutions);
    lua.Insert(corvid::Namespace("brio")->AddNamespace(corvid::Namespace("graphics")
                                                           ->AddFunction(getLog)
                                                           ->AddFunction(renderRect)
                                                           ->AddClass(color)
                                                           ->AddClass(font)
                                                           ->AddClass(renderer)
                                                           ->AddNamespace(rendererNamespace)
                                                           ->AddClass(surface)
                                                           ->AddClass(animated)
                                                           ->AddClass(texture)
                                                           ->AddClass(image)
                                                           ->AddFunction(loadParticles)));
}

}  // namespace brio::graphics
