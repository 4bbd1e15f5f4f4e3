// The UI pass, drawn over the 3D scene: every Canvas's widgets, canvases by sortOrder (then scene
// order) and widgets in scene order within each, so later widgets cover earlier ones exactly as the
// event system's hit test assumes. Images (sprite or colour block, with their fill), raw images (a live
// texture), texts and rich texts; a button's target graphic darkens while pressed and greys out when
// the button is not interactable; a joystick with nothing drawn on it gets a round base and knob.
#pragma once

#include <map>
#include <vector>

#include "platform/desktop/FontLibrary.hpp"
#include "platform/desktop/ShaderCache.hpp"
#include "platform/desktop/TextLayout.hpp"
#include "platform/desktop/TextureCache.hpp"
#include "platform/desktop/UiBatch.hpp"

namespace jw {

class Scene;
class Component;
class Graphic;
class Image;
class RawImage;
class Text;
class JoystickWidget;

class UiPass {
  public:
    // How a button shows its state on its graphic's colour.
    struct Look {
        float drain = 0;  // towards grey, 0..1
        float scale = 1;  // brightness
        float alpha = 1;
    };

    UiPass(ShaderCache& shaders, TextureCache& textures);

    void Draw(Scene& scene, int width, int height, RenderStats& stats);
    // Sends the pictures of every image and raw image of the scene, hidden ones included, and rasterises
    // the glyphs of every text at the size it is drawn at: a HUD panel shown once play starts then costs
    // no upload and no glyph atlas in that frame.
    void Prepare(Scene& scene, RenderStats& stats);

  private:
    void Collect(Scene& scene);
    void CollectButtonLooks(Scene& scene);
    Look LookOf(const Graphic& g) const;
    static Vec4 Apply(Look look, Color c);
    Vec4 ColorOf(const Graphic& g) const;
    void AddImage(const Image& image);
    void AddRawImage(const RawImage& image);
    void AddText(const Text& text);
    // The text's runs at their on-screen pixel sizes.
    static std::vector<TextRun> RunsOf(const Text& text);
    void AddJoystick(const JoystickWidget& joystick);

    ShaderCache& shaders_;
    TextureCache& textures_;
    FontLibrary fonts_;
    TextLayout layout_;
    UiBatch batch_;
    TexturePtr disc_;
    std::vector<Component*> widgets_;
    std::map<const Graphic*, Look> looks_;  // from the buttons that target them
};

}  // namespace jw
