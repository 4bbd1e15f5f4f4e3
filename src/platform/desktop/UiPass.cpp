/*
 * Draws a scene's running canvases over the finished frame. Draw collects and sorts the widgets,
 * works out how buttons tint their target graphics, turns each widget into triangles in batch_,
 * then sets the blend state and draws the batch in one go. The widget list and the looks hold raw
 * pointers and are rebuilt on each Draw, so nothing may rely on them between frames. Prepare is
 * the loading-time counterpart: it uploads pictures and makes small glyph atlases ahead of the
 * first Draw.
 */
#include "platform/desktop/UiPass.hpp"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <type_traits>

#include "platform/scene/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/JoystickWidget.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/RectWidget.hpp"
#include "platform/ui/RichText.hpp"

namespace jw {

namespace {

// Pressed: darker. Not interactable: most of the colour drained to grey, dimmer, half see-through.
constexpr UiPass::Look kPressed{0.0f, 0.7f, 1.0f};
constexpr UiPass::Look kNotInteractable{0.65f, 0.8f, 0.5f};
constexpr Color kJoystickBase{1, 1, 1, 0.28f};
constexpr Color kJoystickKnob{1, 1, 1, 0.75f};
// Rasterising a glyph atlas takes about a millisecond a size, so the load makes those of the scene's
// hidden texts too (the hint a level shows as play starts): those of small print, up to this side
// (256 KB each; four times that in the browser, which keeps them RGBA). A panel title's atlas costs 1
// to 4 MB, and its panel opens on an event later in play: it is made when first drawn.
constexpr int kPreparedAtlasSide = 512;

// A white disc with a soft rim, for joysticks that bring no picture of their own.
TexturePtr MakeDisc() {
    constexpr int kSide = 128;
    auto disc = std::make_shared<Texture>(kSide, kSide, "ui disc");
    disc->Mipmaps(true);
    std::vector<Color> pixels;
    pixels.reserve(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Distance of the pixel's centre from the disc's centre, in radii: 0 in the middle, 1
            // on the rim.
            const float d = glm::length(Vec2(x + 0.5f, y + 0.5f) / (kSide * 0.5f) - Vec2(1));
            // Alpha is 32 * (1 - d), so it falls from 1 to 0 over the last 1/32 of the radius,
            // which is 2 of its 64 pixels.
            pixels.push_back({1, 1, 1, math::Clamp01((1.0f - d) * kSide * 0.25f)});
        }
    disc->SetPixels(pixels);
    return disc;
}

// The part of `rect` a picture of the texture's shape fills, centred.
UiRect Fit(UiRect rect, const Texture& t) {
    const float aspect = static_cast<float>(t.Width()) / static_cast<float>(std::max(t.Height(), 1));
    // An empty texture or rect would make the division by aspect or the fit meaningless, so the
    // rect is returned as it is.
    if (aspect <= 0 || rect.height <= 0) return rect;
    // The tighter side decides. A square picture in a 200 x 100 rect gets w = min(200, 100) = 100
    // and h = 100, and starts 50 pixels in from the left.
    const float w = std::min(rect.width, rect.height * aspect);
    const float h = w / aspect;
    return {rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
}

// Tells whether an object brings a visible picture of its own, in which case AddJoystick leaves
// out its disc. Text does not count, so a label alone still gets the disc.
bool DrawsSomething(const SceneObject* o) {
    if (o == nullptr) return false;
    for (const auto& c : o->Components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g && g->IsRunning() && g->color.a > 0 && !dynamic_cast<const Text*>(g)) return true;
    }
    return false;
}

}  // namespace

// layout_ works on this object's fonts_, so atlases made by Prepare and those made while placing
// text end up in one library and are both seen by AtlasCount.
UiPass::UiPass(ShaderCache& shaders, TextureCache& textures)
    : shaders_(shaders), textures_(textures), layout_(fonts_), disc_(MakeDisc()) {}

void UiPass::Draw(Scene& scene, int width, int height, RenderStats& stats) {
    const size_t atlases = fonts_.AtlasCount();
    // 1. What to draw, in drawing order, and how buttons change their graphics' colours.
    Collect(scene);
    // With no widgets GL state is left untouched.
    if (widgets_.empty()) return;
    CollectButtonLooks(scene);
    // 2. Geometry, widget by widget.
    batch_.Clear();
    for (Component* c : widgets_) {
        if (auto* image = dynamic_cast<Image*>(c)) AddImage(*image);
        if (auto* raw = dynamic_cast<RawImage*>(c)) AddRawImage(*raw);
        if (auto* text = dynamic_cast<Text*>(c)) AddText(*text);
        if (auto* joystick = dynamic_cast<JoystickWidget*>(c)) AddJoystick(*joystick);
    }
    // 3. Over the scene in screen pixels: no depth, straight alpha, the frame's alpha kept opaque.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors: 0.5 drawn over an opaque 1 gives 0.5 + 1 * 0.5 = 1, where the
    // colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const ShaderProgram& program = shaders_.Get("ui");
    program.Use();
    program.Set("uModel", Mat4(1));
    // Puts the origin at the bottom left with y upwards, one unit per pixel, so widget rects go in
    // unconverted.
    program.Set("uViewProj", glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height)));
    batch_.Draw(program, stats);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    stats.glyphAtlasesMade += static_cast<int>(fonts_.AtlasCount() - atlases);
}

void UiPass::Collect(Scene& scene) {
    struct Entry {
        Component* widget;
        int sortOrder;
        size_t canvasIndex;
        size_t index;
    };
    std::vector<Entry> entries;
    const auto add = [&entries](Component* c) {
        // A widget is left out unless it runs, has a RectWidget and sits under a running canvas.
        if (!c->IsRunning()) return;
        const RectWidget* rect = c->Get<RectWidget>();
        const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
        if (canvas == nullptr || !canvas->IsRunning()) return;
        entries.push_back({c, canvas->sortOrder, canvas->SceneIndex(), c->SceneIndex()});
    };
    for (Graphic* g : scene.Running<Graphic>()) add(g);
    static_assert(!std::is_base_of_v<Graphic, JoystickWidget>, "a joystick would be listed twice");
    for (JoystickWidget* j : scene.Running<JoystickWidget>()) add(j);
    // Canvases go by sortOrder, then by scene position, so widgets of two canvases with the same
    // sortOrder do not interleave. Within a canvas the scene index decides, and later widgets
    // cover earlier ones.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex < b.canvasIndex;
        return a.index < b.index;
    });
    widgets_.clear();
    for (const Entry& e : entries) widgets_.push_back(e.widget);
}

// Maps each target graphic to its changed look; a button in its normal state adds nothing. If two
// buttons share a target, the last one to write wins.
void UiPass::CollectButtonLooks(Scene& scene) {
    looks_.clear();
    for (const Button* button : scene.Running<Button>()) {
        if (!button->IsRunning()) continue;
        const Graphic* target = button->TargetGraphic();
        if (target == nullptr) continue;
        // Tested before the press, so a disabled button that is held still looks disabled.
        if (!button->interactable) {
            looks_[target] = kNotInteractable;
        } else if (button->IsPressed()) {
            looks_[target] = kPressed;
        }
    }
}

UiPass::Look UiPass::LookOf(const Graphic& g) const {
    auto it = looks_.find(&g);
    return it == looks_.end() ? Look{} : it->second;
}

// Drains towards grey first, then scales. Opaque red under kNotInteractable has grey 0.3, mixes at
// 0.65 to (0.545, 0.195, 0.195), scales by 0.8 to about (0.436, 0.156, 0.156) and ends with alpha
// 0.5.
Vec4 UiPass::Apply(Look look, Color c) {
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const Vec3 rgb = glm::mix(Vec3(c.r, c.g, c.b), Vec3(grey), look.drain) * look.scale;
    return {rgb, c.a * look.alpha};
}

Vec4 UiPass::ColorOf(const Graphic& g) const {
    return Apply(LookOf(g), g.color);
}

void UiPass::AddImage(const Image& image) {
    const RectWidget* rect = image.Rect();
    const Vec4 color = ColorOf(image);
    // Leaving before textures_.Get means an invisible image uploads nothing.
    if (color.w <= 0) return;
    UiRect r = rect->ScreenRect();
    // The fill below then applies to the fitted rect, so half an amount shows half of the picture
    // rather than half of the widget.
    if (image.preserveAspect && image.sprite) r = Fit(r, *image.sprite);
    // Without a sprite this is the white texture, and the image becomes a plain block of its
    // colour.
    const GLuint texture = textures_.Get(image.sprite);
    batch_.Add(texture,
               UiFillTriangles(r, {0, 0, 1, 1}, image.fillMethod, image.fillOrigin, image.fillAmount), color);
}

void UiPass::AddRawImage(const RawImage& image) {
    const Vec4 color = ColorOf(image);
    if (color.w <= 0) return;
    // uvRect holds a corner and a size, while AddQuad wants two corners: (0.25, 0, 0.5, 1) becomes
    // (0.25, 0, 0.75, 1).
    const Vec4 w = image.uvRect;
    batch_.AddQuad(textures_.Get(image.texture), image.Rect()->ScreenRect(), {w.x, w.y, w.x + w.z, w.y + w.w},
                   color);
}

std::vector<TextRun> UiPass::RunsOf(const Text& text) {
    const RectWidget* rect = text.Rect();
    // Prepare passes texts that have not been through Collect, so the rect can be missing here;
    // the scale is then 1.
    const float scale = rect ? rect->ScaleFactor() : 1.0f;
    std::vector<TextRun> runs;
    if (const auto* rich = dynamic_cast<const RichText*>(&text)) {
        for (const TextSpan& s : rich->Spans()) runs.push_back({s.text, s.color, s.size * scale, s.bold});
    } else {
        runs.push_back({text.text, text.color, text.fontSize * scale, false});
    }
    return runs;
}

void UiPass::Prepare(Scene& scene, RenderStats& stats) {
    const size_t atlases = fonts_.AtlasCount();
    // Running state is not checked, so hidden widgets are made ready too.
    for (Component* c : scene.OrderedComponents()) {
        if (const auto* image = dynamic_cast<const Image*>(c)) {
            (void)textures_.Get(image->sprite);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(c)) {
            (void)textures_.Get(raw->texture);
        } else if (const auto* text = dynamic_cast<const Text*>(c)) {
            // Sizes come from RunsOf, as in AddText, so the atlases made here match those drawing
            // asks for as long as the scale factor stays the same.
            for (const TextRun& run : RunsOf(*text))
                fonts_.Prepare(run.bold, run.pixelSize, kPreparedAtlasSide);
        }
    }
    stats.glyphAtlasesMade += static_cast<int>(fonts_.AtlasCount() - atlases);
}

void UiPass::AddText(const Text& text) {
    // The look is applied glyph by glyph, because the spans of a rich text carry their own colours
    // and g.color already holds the run's.
    const Look look = LookOf(text);
    const RectWidget* rect = text.Rect();
    for (const PlacedGlyph& g : layout_.Place(RunsOf(text), rect->ScreenRect(), text.alignment)) {
        const Vec4 color = Apply(look, g.color);
        if (color.w > 0) batch_.AddQuad(g.texture, g.rect, g.uv, color);
    }
}

// The base goes into the batch before the knob, so the knob lies on top. Each is judged on its
// own: a joystick with a picture for its base but none for its handle gets just the knob disc.
void UiPass::AddJoystick(const JoystickWidget& joystick) {
    const GLuint disc = textures_.Get(disc_);
    if (!DrawsSomething(joystick.Object()))
        batch_.AddQuad(disc, Fit(joystick.Get<RectWidget>()->ScreenRect(), *disc_), {0, 0, 1, 1},
                       {kJoystickBase.r, kJoystickBase.g, kJoystickBase.b, kJoystickBase.a});
    const RectWidget* knob = joystick.handle.Get();
    if (knob && knob->IsRunning() && !DrawsSomething(knob->Object()))
        batch_.AddQuad(disc, Fit(knob->ScreenRect(), *disc_), {0, 0, 1, 1},
                       {kJoystickKnob.r, kJoystickKnob.g, kJoystickKnob.b, kJoystickKnob.a});
}

}  // namespace jw
