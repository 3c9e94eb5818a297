// The drawing device over OpenGL 2.1 fixed function: pre-transformed vertices through an orthographic
// pixel projection, two texture stages as GL_COMBINE environments on two texture units, blending.
#include <algorithm>
#include <cstring>

#include "platform/gl/gl_context.h"
#include "platform/gl/gl_window.h"

namespace brio::platform::gl {
namespace {

constexpr std::uint32_t StageCount = 2;

GLenum BlendFactor(std::uint32_t v) {
    switch (v) {
        case blend::Zero:
            return GL_ZERO;
        case blend::One:
            return GL_ONE;
        case blend::SrcColor:
            return GL_SRC_COLOR;
        case blend::InvSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case blend::SrcAlpha:
            return GL_SRC_ALPHA;
        case blend::InvSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case blend::DestAlpha:
            return GL_DST_ALPHA;
        case blend::InvDestAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case blend::DestColor:
            return GL_DST_COLOR;
        case blend::InvDestColor:
            return GL_ONE_MINUS_DST_COLOR;
        default:
            return GL_ONE;
    }
}

GLenum ArgSource(std::uint32_t a) {
    switch (a & arg::SelectMask) {
        case arg::Diffuse:
            return GL_PRIMARY_COLOR;
        case arg::Texture:
            return GL_TEXTURE;
        case arg::TFactor:
            return GL_CONSTANT;
        case arg::Specular:
            return GL_PRIMARY_COLOR;
        default:
            return GL_PREVIOUS;
    }
}

GLenum ColorOperand(std::uint32_t a) {
    const bool complement = (a & arg::Complement) != 0;
    if (a & arg::AlphaReplicate) return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

GLenum AlphaOperand(std::uint32_t a) {
    return (a & arg::Complement) ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
}

struct Combine {
    GLenum mode = GL_REPLACE;
    GLint scale = 1;
    std::uint32_t args[3] = {arg::Current, arg::Current, arg::Current};
    bool interpolateByAlpha = false;
};

/// A stage operation as a GL combiner; alpha selects the alpha combiner, where DOT3 is not available.
Combine ToCombine(std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2, bool alpha) {
    Combine c;
    switch (op) {
        case top::SelectArg1:
            c.args[0] = arg1;
            break;
        case top::SelectArg2:
            c.args[0] = arg2;
            break;
        case top::Modulate4x:
            c.scale = 4;
            [[fallthrough]];
        case top::Modulate2x:
            c.scale = c.scale == 1 ? 2 : c.scale;
            [[fallthrough]];
        case top::Modulate:
            c.mode = GL_MODULATE;
            c.args[0] = arg1;
            c.args[1] = arg2;
            break;
        case top::Add:
            c.mode = GL_ADD;
            c.args[0] = arg1;
            c.args[1] = arg2;
            break;
        case top::AddSigned:
            c.mode = GL_ADD_SIGNED;
            c.args[0] = arg1;
            c.args[1] = arg2;
            break;
        case top::Subtract:
            c.mode = GL_SUBTRACT;
            c.args[0] = arg1;
            c.args[1] = arg2;
            break;
        case top::BlendDiffuseAlpha:
            c.mode = GL_INTERPOLATE;
            c.args[0] = arg1;
            c.args[1] = arg2;
            c.args[2] = arg::Diffuse;
            c.interpolateByAlpha = true;
            break;
        case top::BlendTextureAlpha:
            c.mode = GL_INTERPOLATE;
            c.args[0] = arg1;
            c.args[1] = arg2;
            c.args[2] = arg::Texture;
            c.interpolateByAlpha = true;
            break;
        case top::DotProduct3:
            if (!alpha) {
                c.mode = GL_DOT3_RGB;
                c.args[0] = arg1;
                c.args[1] = arg2;
            }
            break;
        default:
            break;  // disabled alpha with an enabled colour: keep the current alpha
    }
    return c;
}

int TexCoordCount(std::uint32_t format) {
    return static_cast<int>((format & VertexTexCountMask) >> 8);
}

class GlDevice : public IDevice {
public:
    explicit GlDevice(GlFrameSurface* target) : m_Context(target->GetContext()), m_Target(target) {
        for (auto& s : m_Stages) {
            s[StageColorOp] = top::Disable;
            s[StageAlphaOp] = top::Disable;
            s[StageColorArg1] = s[StageAlphaArg1] = arg::Texture;
            s[StageColorArg2] = s[StageAlphaArg2] = arg::Current;
            s[StageAddressU] = s[StageAddressV] = AddressWrap;
            s[StageMagFilter] = FilterMagPoint;
            s[StageMinFilter] = FilterMinPoint;
            s[StageMipFilter] = FilterMipNone;
        }
        m_Stages[0][StageColorOp] = top::Modulate;
        m_Stages[0][StageAlphaOp] = top::SelectArg1;
        m_Stages[1][StageTexCoordIndex] = 1;
        m_Context->MakeCurrent();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glDisable(GL_DITHER);
        glDisable(GL_ALPHA_TEST);
        glShadeModel(GL_SMOOTH);
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    }

    Result GetCaps(DeviceCaps& out) override {
        out.triangleTextureFilterCaps = FilterCapsLinear | FilterCapsMipLinear | FilterCapsLinearMipLinear;
        out.maxTextureWidth = out.maxTextureHeight =
            static_cast<std::uint32_t>(m_Context->GetMaxTextureSize());
        out.maxTextureBlendStages = StageCount;
        out.maxSimultaneousTextures = StageCount;
        out.textureOpCaps = TextureOpCapsDotProduct3;  // GL_DOT3_RGB is core from OpenGL 1.3
        return result::Ok;
    }

    Result SetRenderTarget(ISurface* target) override {
        auto* frame = dynamic_cast<GlFrameSurface*>(target);
        if (!frame || frame->GetContext() != m_Context) return result::InvalidParams;
        m_Target = frame;
        m_ViewDirty = true;
        return result::Ok;
    }

    Result BeginScene() override {
        if (m_InScene) return result::SceneInScene;
        if (!m_Context->MakeCurrent()) return result::SurfaceLost;
        m_Context->CollectDeleted();
        m_InScene = true;
        m_OnePixel = GetRasterArea() == RasterArea::OnePixel;
        m_ViewDirty = true;
        m_Context->presented = false;
        return result::Ok;
    }

    Result EndScene() override {
        if (!m_InScene) return result::SceneNotInScene;
        m_InScene = false;
        glFlush();
        return result::Ok;
    }

    Result Clear(std::uint32_t flags, std::uint32_t color) override {
        if (!(flags & ClearTarget)) return result::Ok;
        if (!m_Context->MakeCurrent()) return result::SurfaceLost;
        ApplyView();
        glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                     ((color >> 24) & 0xFF) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_Context->presented = false;
        return result::Ok;
    }

    Result SetRenderState(RenderState state, std::uint32_t value) override {
        switch (state) {
            case RenderState::AlphaBlendEnable:
                m_AlphaBlend = value != 0;
                break;
            case RenderState::SrcBlend:
                m_SrcBlend = value;
                break;
            case RenderState::DestBlend:
                m_DestBlend = value;
                break;
            case RenderState::SpecularEnable:
                m_Specular = value != 0;
                break;
            case RenderState::TextureFactor:
                m_TextureFactor = value;
                m_BlendDirty = true;  // the factor is every unit's constant colour, sent with the blend
                break;
            case RenderState::DitherEnable:
            case RenderState::ZEnable:
            case RenderState::ZWriteEnable:
            case RenderState::CullMode:
            case RenderState::Lighting:
            case RenderState::Clipping:
            case RenderState::TexturePerspective:
                break;  // fixed off for pre-transformed 2D drawing
            default:
                return result::InvalidParams;
        }
        m_BlendDirty = true;
        return result::Ok;
    }

    Result SetTextureStageState(std::uint32_t stage, TextureStageState state, std::uint32_t value) override {
        if (stage >= StageCount || state == 0 || state >= TextureStageStateCount)
            return result::InvalidParams;
        if (m_Stages[stage][state] != value) m_EnvDirty[stage] = true;
        m_Stages[stage][state] = value;
        return result::Ok;
    }

    Result SetTexture(std::uint32_t stage, ISurface* texture) override {
        if (stage >= StageCount) return result::InvalidParams;
        GlTextureSurface* t = nullptr;
        if (texture) {
            t = dynamic_cast<GlTextureSurface*>(texture);
            if (!t) return result::InvalidParams;
        }
        m_Textures[stage] = t ? t->GetTexturePtr() : nullptr;
        return result::Ok;
    }

    Result DrawPrimitive(PrimitiveType type, std::uint32_t format, const void* vertices, std::uint32_t count,
                         std::uint32_t) override {
        if (!m_InScene) return result::SceneNotInScene;
        GLenum mode = 0;
        switch (type) {
            case PrimitiveType::PointList:
                mode = GL_POINTS;
                break;
            case PrimitiveType::LineList:
                mode = GL_LINES;
                break;
            case PrimitiveType::LineStrip:
                mode = GL_LINE_STRIP;
                break;
            case PrimitiveType::TriangleList:
                mode = GL_TRIANGLES;
                break;
            case PrimitiveType::TriangleStrip:
                mode = GL_TRIANGLE_STRIP;
                break;
            case PrimitiveType::TriangleFan:
                mode = GL_TRIANGLE_FAN;
                break;
            default:
                return result::InvalidPrimitiveType;
        }
        if (!(format & VertexXyzRhw) || TexCoordCount(format) > 2) return result::InvalidVertexFormat;
        if (!vertices) return result::InvalidParams;
        if (count == 0) return result::Ok;
        if (!m_Context->MakeCurrent()) return result::SurfaceLost;
        ApplyView();
        ApplyBlend();
        ApplyStages();

        const auto* base = static_cast<const std::uint8_t*>(vertices);
        int offset = 16;
        const int diffuseOffset = (format & VertexDiffuse) ? offset : -1;
        if (format & VertexDiffuse) offset += 4;
        const int specularOffset = (format & VertexSpecular) ? offset : -1;
        if (format & VertexSpecular) offset += 4;
        const int texOffset = offset;
        const int texSets = TexCoordCount(format);
        const GLsizei stride = offset + texSets * 8;

        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, stride, base);
        const std::uint8_t* colors = nullptr;
        GLsizei colorStride = stride;
        if (diffuseOffset >= 0) {
            if (m_Context->HasBgraColors()) {
                colors = base + diffuseOffset;
            } else {
                m_Colors.resize(count);
                for (std::uint32_t i = 0; i < count; ++i) {
                    std::uint32_t c;
                    std::memcpy(&c, base + static_cast<std::size_t>(i) * stride + diffuseOffset, 4);
                    m_Colors[i] = (c & 0xFF00FF00u) | ((c >> 16) & 0xFF) | ((c & 0xFF) << 16);
                }
                colors = reinterpret_cast<const std::uint8_t*>(m_Colors.data());
                colorStride = 4;
            }
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(m_Context->HasBgraColors() ? GL_BGRA : 4, GL_UNSIGNED_BYTE, colorStride, colors);
        } else {
            glDisableClientState(GL_COLOR_ARRAY);
            glColor4ub(255, 255, 255, 255);
        }
        const bool specular = m_Specular && specularOffset >= 0 &&
                              m_Context->Functions().SecondaryColorPointer && m_Context->HasBgraColors();
        if (specular) {
            glEnable(GL_COLOR_SUM);
            glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
            m_Context->Functions().SecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride,
                                                         base + specularOffset);
        } else {
            glDisable(GL_COLOR_SUM);
            glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
        }
        const auto& f = m_Context->Functions();
        for (std::uint32_t s = 0; s < StageCount; ++s) {
            f.ClientActiveTexture(GL_TEXTURE0 + s);
            const std::uint32_t index = m_Stages[s][StageTexCoordIndex] & 0xFFFF;
            if (m_UnitEnabled[s] && static_cast<int>(index) < texSets) {
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(2, GL_FLOAT, stride, base + texOffset + index * 8);
            } else {
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);  // a unit without coordinates samples (0, 0)
            }
        }
        f.ClientActiveTexture(GL_TEXTURE0);
        glDrawArrays(mode, 0, static_cast<GLsizei>(count));
        m_Context->presented = false;
        return result::Ok;
    }

private:
    void ApplyView() {
        if (!m_ViewDirty) return;
        const int w = static_cast<int>(m_Target->GetWidth()), h = static_cast<int>(m_Target->GetHeight());
        const int drawableHeight = m_Context->GetDrawableHeight();
        glViewport(0, drawableHeight - h, w, h);  // the target's top-left at the window's top-left
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Pixel centres at integer coordinates: pixel (i, j) covers (i - 0.5, j - 0.5) to (i + 0.5, j + 0.5).
        // The small bias settles centres lying exactly on an edge (clip edges are at whole pixels) the way
        // the top-left fill rule does: left and top edges are inside, right and bottom ones are not.
        constexpr double TieBias = 1.0 / 128;
        glOrtho(-0.5 + TieBias, w - 0.5 + TieBias, h - 0.5 + TieBias, -0.5 + TieBias, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        for (GLenum cap : {GL_SCISSOR_TEST, GL_CLIP_PLANE0, GL_CLIP_PLANE1}) {
            if (m_OnePixel)
                glEnable(cap);
            else
                glDisable(cap);
        }
        if (m_OnePixel) {
            // The drawable's bottom-left pixel, (0, drawableHeight - 1) in target pixels. The scissor drops a
            // triangle only once the driver has set it up with its draw's whole state; clip planes at the
            // pixel's corner drop every triangle that misses it right after its vertices.
            glScissor(0, 0, 1, 1);
            const GLdouble left[4] = {-1.0, 0.0, 0.0, 0.5};                     // x <= 0.5
            const GLdouble bottom[4] = {0.0, 1.0, 0.0, -(drawableHeight - 1.5)};  // y >= drawableHeight - 1.5
            glClipPlane(GL_CLIP_PLANE0, left);
            glClipPlane(GL_CLIP_PLANE1, bottom);
        }
        m_ViewDirty = false;
    }

    void ApplyBlend() {
        if (!m_BlendDirty) return;
        if (m_AlphaBlend) {
            glEnable(GL_BLEND);
            glBlendFunc(BlendFactor(m_SrcBlend), BlendFactor(m_DestBlend));
        } else {
            glDisable(GL_BLEND);
        }
        const GLfloat factor[4] = {
            ((m_TextureFactor >> 16) & 0xFF) / 255.0f, ((m_TextureFactor >> 8) & 0xFF) / 255.0f,
            (m_TextureFactor & 0xFF) / 255.0f, ((m_TextureFactor >> 24) & 0xFF) / 255.0f};
        const auto& f = m_Context->Functions();
        for (std::uint32_t s = 0; s < StageCount; ++s) {
            f.ActiveTexture(GL_TEXTURE0 + s);
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
        }
        f.ActiveTexture(GL_TEXTURE0);
        m_BlendDirty = false;
    }

    void ApplyStages() {
        const auto& f = m_Context->Functions();
        bool enabled = true;  // a disabled stage disables every later one
        for (std::uint32_t s = 0; s < StageCount; ++s) {
            const auto& st = m_Stages[s];
            enabled = enabled && st[StageColorOp] != top::Disable;
            GlTexture* texture = m_Textures[s].get();
            const bool unit = enabled && texture;
            f.ActiveTexture(GL_TEXTURE0 + s);
            if (!unit) {
                if (m_UnitEnabled[s]) glDisable(GL_TEXTURE_2D);
                m_UnitEnabled[s] = false;
                continue;
            }
            if (!m_UnitEnabled[s]) glEnable(GL_TEXTURE_2D);
            m_UnitEnabled[s] = true;
            texture->Bind(m_Context);
            const bool mips = texture->GetLevelCount() > 1;
            const bool minLinear = st[StageMinFilter] != FilterMinPoint;
            GLint minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
            if (mips && st[StageMipFilter] == FilterMipLinear)
                minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
            else if (mips && st[StageMipFilter] == FilterMipPoint)
                minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
            auto wrap = [](std::uint32_t a) -> GLint {
                return a == AddressClamp    ? GL_CLAMP_TO_EDGE
                       : a == AddressMirror ? GL_MIRRORED_REPEAT
                                            : GL_REPEAT;
            };
            texture->ApplyParameters(minFilter, st[StageMagFilter] == FilterMagPoint ? GL_NEAREST : GL_LINEAR,
                                     wrap(st[StageAddressU]), wrap(st[StageAddressV]));
            if (!m_EnvDirty[s]) continue;  // a unit keeps its environment while it is off
            const Combine color = ToCombine(st[StageColorOp], st[StageColorArg1], st[StageColorArg2], false);
            const Combine alpha = ToCombine(st[StageAlphaOp], st[StageAlphaArg1], st[StageAlphaArg2], true);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, static_cast<GLint>(color.mode));
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, static_cast<GLint>(alpha.mode));
            glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE, color.scale);
            glTexEnvi(GL_TEXTURE_ENV, GL_ALPHA_SCALE, alpha.scale);
            const GLenum srcRgb[3] = {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB};
            const GLenum opRgb[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
            const GLenum srcAlpha[3] = {GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA};
            const GLenum opAlpha[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
            for (int i = 0; i < 3; ++i) {
                glTexEnvi(GL_TEXTURE_ENV, srcRgb[i], static_cast<GLint>(ArgSource(color.args[i])));
                glTexEnvi(
                    GL_TEXTURE_ENV, opRgb[i],
                    static_cast<GLint>(i == 2 && color.interpolateByAlpha ? GL_SRC_ALPHA
                                                                          : ColorOperand(color.args[i])));
                glTexEnvi(GL_TEXTURE_ENV, srcAlpha[i], static_cast<GLint>(ArgSource(alpha.args[i])));
                glTexEnvi(GL_TEXTURE_ENV, opAlpha[i], static_cast<GLint>(AlphaOperand(alpha.args[i])));
            }
            m_EnvDirty[s] = false;
        }
        f.ActiveTexture(GL_TEXTURE0);
    }

    std::shared_ptr<GlContext> m_Context;
    GlFrameSurface* m_Target;
    std::uint32_t m_Stages[StageCount][TextureStageStateCount] = {};
    std::shared_ptr<GlTexture> m_Textures[StageCount];
    bool m_UnitEnabled[StageCount] = {false, false};
    bool m_EnvDirty[StageCount] = {true, true};  // stage states not yet sent as the unit's environment
    bool m_AlphaBlend = false;
    std::uint32_t m_SrcBlend = blend::One;
    std::uint32_t m_DestBlend = blend::Zero;
    bool m_Specular = false;
    std::uint32_t m_TextureFactor = 0xFFFFFFFF;
    bool m_BlendDirty = true;
    bool m_ViewDirty = true;
    bool m_OnePixel = GetRasterArea() == RasterArea::OnePixel;  // the frame's raster area
    bool m_InScene = false;
    std::vector<std::uint32_t> m_Colors;
};

}  // namespace

Result CreateGlDevice(GlFrameSurface* target, std::unique_ptr<IDevice>& out) {
    if (!target || target->GetKind() != GlFrameSurface::Kind::BackBuffer) return result::InvalidParams;
    if (!target->GetContext()->MakeCurrent()) return result::SurfaceLost;
    out = std::make_unique<GlDevice>(target);
    return result::Ok;
}

}  // namespace brio::platform::gl
