// The baked UI sprites, sized for the 1920 x 1080 reference screen. Shapes are painted from signed
// distances (negative inside, in pixels), which gives clean anti-aliased edges with very little code.
// Plain panels and bars are white so the UI can tint them; icons are white with a dark outline so they
// read on any background.
#include <algorithm>
#include <cmath>
#include <functional>

#include "Bake.hpp"
#include "Random.hpp"

namespace jw::bake {
namespace {

using Shape = std::function<float(glm::vec2)>;

constexpr float kPi = 3.14159265358979323846f;

// Captures by value, so a shape stays usable after its maker returns. The value is -r at the
// centre, 0 on the rim and grows by 1 per pixel outwards.
Shape Circle(glm::vec2 c, float r) {
    return [=](glm::vec2 p) { return glm::length(p - c) - r; };
}
Shape RoundBox(glm::vec2 c, glm::vec2 half, float r) {
    return [=](glm::vec2 p) {
        // q measures from the corner of a box shrunk by r. Outside that inner box the length term
        // applies, inside it the min term does, and taking off r rounds the corners. The centre of
        // BarFill's box has q = (-274, -2), so the result is -2 - 18 = -20, its half height. r
        // must not exceed the smaller half size.
        const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
        return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
}
// A thick line with round ends.
Shape Segment(glm::vec2 a, glm::vec2 b, float thickness) {
    return [=](glm::vec2 p) {
        const glm::vec2 ab = b - a;
        // t is the nearest place along the line. Clamping it to 0..1 measures points past an end
        // from that end, which makes the ends round. a and b must differ, because the squared
        // length divides.
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::length(p - a - ab * t) - thickness * 0.5f;
    };
}
// Part of a ring between two angles (radians, counter-clockwise from +x).
Shape Arc(glm::vec2 c, float r, float thickness, float from, float to) {
    return [=](glm::vec2 p) {
        const glm::vec2 d = p - c;
        // atan2 gives -pi..pi, so the angle is lifted by full turns until it reaches `from`. For
        // an arc from 3.45 to 4.45, a point at -2.5 becomes 3.78 and counts as inside.
        float angle = std::atan2(d.y, d.x);
        while (angle < from) angle += 2 * kPi;
        // Within the angles the distance is to the ring's centre line. Elsewhere it is to the
        // nearer end point, which gives round caps. A span of 0 to 2 * kPi stays in this branch
        // and closes the ring.
        if (angle <= to) return std::abs(glm::length(d) - r) - thickness * 0.5f;
        const glm::vec2 ends[2] = {c + r * glm::vec2(std::cos(from), std::sin(from)),
                                   c + r * glm::vec2(std::cos(to), std::sin(to))};
        return std::min(glm::length(p - ends[0]), glm::length(p - ends[1])) - thickness * 0.5f;
    };
}
// A convex polygon with counter-clockwise corners; the distance is exact enough for edge smoothing.
Shape Polygon(std::vector<glm::vec2> corners) {
    return [=](glm::vec2 p) {
        float d = -1e9f;
        for (size_t i = 0; i < corners.size(); ++i) {
            const glm::vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
            // The edge turned clockwise: (0, 0) to (1, 0) gives (0, -1), which is outwards only
            // for counter-clockwise corners. Clockwise corners would turn the shape inside out,
            // and two equal neighbouring corners cannot be normalised.
            const glm::vec2 outward = glm::normalize(glm::vec2(b.y - a.y, a.x - b.x));
            // The largest edge distance wins, so a point is inside only if it is behind all the
            // edges. Past a corner this is less than the true distance, so Grown keeps polygon
            // corners sharp.
            d = std::max(d, glm::dot(p - a, outward));
        }
        return d;
    };
}
Shape Union(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}
Shape Minus(Shape a, Shape b) {
    // Negating b swaps its inside and outside, so the result is inside a and outside b.
    return [=](glm::vec2 p) { return std::max(a(p), -b(p)); };
}
Shape Grown(Shape a, float by) {
    // Lowering the distance moves the zero line outwards by that many pixels; holes in the shape
    // shrink by the same amount.
    return [=](glm::vec2 p) { return a(p) - by; };
}

// Paints a shape over the picture; `colour` may vary across the picture (a gradient).
void Paint(Image& image, const Shape& shape, const std::function<glm::vec4(glm::vec2)>& colour) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Turns distance into a one-pixel blend: -0.5 or less is full cover, 0 on the edge is
            // half, 0.5 or more is none.
            const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            if (coverage > 0) image.At(x, y) = Over(image.At(x, y), colour(p), coverage);
        }
    }
}
void Paint(Image& image, const Shape& shape, glm::vec4 colour) {
    Paint(image, shape, [colour](glm::vec2) { return colour; });
}

const glm::vec4 kWhite(1), kOutline(0.08f, 0.1f, 0.14f, 0.85f);

// A white icon with a dark outline, centred in a square picture.
Image Icon(int size, const Shape& shape, glm::vec4 fill = kWhite) {
    Image image(size, size);
    // The larger dark shape must go first, so the fill leaves a 5-pixel rim of it showing. Gaps
    // narrower than 10 pixels fill up with outline.
    Paint(image, Grown(shape, 5), kOutline);
    Paint(image, shape, fill);
    return image;
}

// A white rounded panel with a slightly darker rim and a soft top-to-bottom shade, for tinting.
Image Panel(int w, int h, float radius, float rim) {
    Image image(w, h);
    const glm::vec2 c(static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f);
    Paint(image, RoundBox(c, c - glm::vec2(2), radius), glm::vec4(0.78f, 0.8f, 0.84f, 1));
    // Both the half size and the radius drop by `rim`, which keeps the rim equally wide round the
    // corners. The 384 x 128 button has half sizes 190 x 62 with radius 40, then 184 x 56 with
    // radius 34. `radius` must be at least `rim`.
    Paint(image, RoundBox(c, c - glm::vec2(2 + rim), radius - rim), [h](glm::vec2 p) {
        const float shade = 0.9f + 0.1f * p.y / static_cast<float>(h);
        return glm::vec4(shade, shade, shade, 1);
    });
    return image;
}

Shape Droplet(glm::vec2 c, float r) {
    // The triangle's lower corners lie almost on the circle (about 1.003 r from its centre), so
    // its sides carry on from the round part up to a tip at 2.2 r.
    return Union(Circle(c, r), Polygon({c + glm::vec2(-r * 0.87f, r * 0.5f),
                                        c + glm::vec2(r * 0.87f, r * 0.5f), c + glm::vec2(0, r * 2.2f)}));
}

Image Pressure(bool on) {
    const float s = 160;
    Image image(160, 160);
    const glm::vec4 badge = on ? glm::vec4(0.15f, 0.55f, 0.95f, 1) : glm::vec4(0.45f, 0.47f, 0.5f, 1);
    Paint(image, Circle({s / 2, s / 2}, 76), kOutline);
    Paint(image, Circle({s / 2, s / 2}, 71), badge);
    Paint(image, Droplet({80, 66}, 26), on ? kWhite : glm::vec4(0.8f, 0.8f, 0.82f, 1));
    if (on) {
        for (float angle : {-0.5f, 0.0f, 0.5f}) {
            // The angle is measured from straight up, hence sine for x. The outer strokes lean
            // about 29 degrees to either side of the tip.
            const glm::vec2 dir(std::sin(angle), std::cos(angle));
            Paint(image, Segment(glm::vec2(80, 66) + dir * 46.0f, glm::vec2(80, 66) + dir * 60.0f, 7),
                  kWhite);
        }
    } else {
        // The wider dark stroke goes under the red one and leaves 2.5 pixels of edge on both
        // sides.
        Paint(image, Segment({40, 40}, {120, 120}, 12), kOutline);
        Paint(image, Segment({40, 40}, {120, 120}, 7), glm::vec4(0.95f, 0.3f, 0.25f, 1));
    }
    return image;
}

// A triangle pointing along `dir` (a unit vector) with its point at `tip`.
Shape ArrowHead(glm::vec2 tip, glm::vec2 dir, float size) {
    // `side` is `dir` turned left, so tip, left, right run counter-clockwise as Polygon needs. The
    // base is 1.4 times `size` wide.
    const glm::vec2 back = tip - dir * size, side = glm::vec2(-dir.y, dir.x) * (size * 0.7f);
    return Polygon({tip, back + side, back - side});
}

Image ChangeGun() {
    Shape gun = Union(RoundBox({72, 92}, {38, 14}, 5), RoundBox({116, 96}, {14, 6}, 3));
    gun = Union(gun, Polygon({{40, 50}, {58, 50}, {66, 82}, {46, 82}}));
    // Two arcs half a turn apart. Each arrow tip sits 0.15 radians past its arc's end, about 9
    // pixels at radius 62, so a head 14 long still overlaps the arc and joins it.
    Shape arrows = Union(Arc({80, 80}, 62, 9, 0.3f, 1.3f), Arc({80, 80}, 62, 9, 3.45f, 4.45f));
    arrows = Union(arrows, ArrowHead(glm::vec2(80, 80) + 62.0f * glm::vec2(std::cos(1.45f), std::sin(1.45f)),
                                     {-std::sin(1.45f), std::cos(1.45f)}, 14));
    arrows = Union(arrows, ArrowHead(glm::vec2(80, 80) + 62.0f * glm::vec2(std::cos(4.6f), std::sin(4.6f)),
                                     {-std::sin(4.6f), std::cos(4.6f)}, 14));
    return Icon(160, Union(gun, arrows));
}

Image RotateNozzle() {
    const glm::vec2 c(80, 80);
    Shape shape = Arc(c, 54, 12, 0.6f, 5.4f);
    shape = Union(shape, ArrowHead(c + 54.0f * glm::vec2(std::cos(5.6f), std::sin(5.6f)),
                                   {-std::sin(5.6f), std::cos(5.6f)}, 20));
    shape = Union(shape, Circle(c, 20));
    // The hole is cut after the hub is added, or the hub would cover it again. The outline takes 5
    // of its 8 pixels of radius, leaving a small clear centre.
    return Icon(160, Minus(shape, Circle(c, 8)));
}

Image Coin() {
    Image image(96, 96);
    const glm::vec2 c(48, 48);
    Paint(image, Circle(c, 46), glm::vec4(0.62f, 0.42f, 0.05f, 1));
    Paint(image, Circle(c, 41), [](glm::vec2 p) {
        // Brightest towards the upper left: over this disc the factor runs from about 0.76 at the
        // lower right to 0.94.
        const float light = 0.85f + 0.15f * (p.y - p.x) / 96.0f;
        return glm::vec4(1.0f * light, 0.78f * light, 0.2f * light, 1);
    });
    Paint(image, Arc(c, 31, 4, 0, 2 * kPi), glm::vec4(0.8f, 0.55f, 0.08f, 1));
    Paint(image, Polygon({{48, 70}, {40, 48}, {48, 26}, {56, 48}}), glm::vec4(1, 0.93f, 0.55f, 1));
    return image;
}

Image Lock() {
    const Shape shackle = Arc({64, 74}, 26, 12, 0, kPi);
    // The legs start where the half ring ends, at (38, 74) and (90, 74). That is also the body's
    // top edge, so they run down inside the body and tie the parts together.
    const Shape legs = Union(Segment({38, 74}, {38, 60}, 12), Segment({90, 74}, {90, 60}, 12));
    // The keyhole is a disc with a slot 7 pixels wide. Icon's 5-pixel outline fills the slot, and
    // a circle of radius 3 stays open in the disc.
    const Shape body =
        Minus(RoundBox({64, 44}, {40, 30}, 8), Union(Circle({64, 50}, 8), RoundBox({64, 36}, {3.5f, 10}, 2)));
    return Icon(128, Union(Union(shackle, legs), body));
}

Image JoystickBase() {
    Image image(320, 320);
    Paint(image, Circle({160, 160}, 156), glm::vec4(1, 1, 1, 0.22f));
    Paint(image, Arc({160, 160}, 150, 8, 0, 2 * kPi), glm::vec4(1, 1, 1, 0.6f));
    return image;
}

Image JoystickKnob() {
    Image image(160, 160);
    Paint(image, Circle({80, 80}, 76), glm::vec4(0.1f, 0.12f, 0.16f, 0.4f));
    // Sits 2 pixels higher than the dark disc, so the dark edge is 8 pixels at the bottom and 4 at
    // the top, like a shadow.
    Paint(image, Circle({80, 82}, 70), [](glm::vec2 p) {
        const float light = 0.82f + 0.18f * p.y / 160.0f;
        return glm::vec4(light, light, light, 0.9f);
    });
    return image;
}

Image BarFrame() {
    Image image(600, 56);
    Paint(image, RoundBox({300, 28}, {298, 26}, 24), glm::vec4(0.05f, 0.06f, 0.1f, 0.55f));
    // Cutting out a box 5 pixels smaller all round leaves a ring. Its opening is 586 x 42, one
    // pixel larger on each side than the BarFill picture; change the two together.
    Paint(image, Minus(RoundBox({300, 28}, {298, 26}, 24), RoundBox({300, 28}, {293, 21}, 19)), kWhite);
    return image;
}

Image BarFill() {
    Image image(584, 40);
    // Reaches the picture's edges. The outermost pixel centres are half a pixel inside, so the
    // straight sides are still fully covered.
    Paint(image, RoundBox({292, 20}, {292, 20}, 18), kWhite);
    return image;
}

// A burst of paper strips in party colours, tumbled every way, on a clear ground: the completion
// panel shows it large in two corners, so it is drawn as a scatter rather than one piece.
Image Confetti() {
    constexpr int kSize = 256, kPieces = 46;
    const glm::vec4 kColours[] = {{0.96f, 0.26f, 0.31f, 1}, {0.99f, 0.78f, 0.16f, 1},
                                  {0.24f, 0.67f, 0.98f, 1}, {0.33f, 0.85f, 0.42f, 1},
                                  {0.78f, 0.38f, 0.96f, 1}, {1, 0.55f, 0.18f, 1}};
    Image image(kSize, kSize);
    Rng rng(20261224);
    for (int i = 0; i < kPieces; ++i) {
        const glm::vec2 c(rng.Range(16, kSize - 16), rng.Range(16, kSize - 16));
        // Half a turn is enough, as a strip looks the same upside down. Length and width are half
        // sizes, so a corner is at most about 11 pixels from the centre and the 16-pixel margin
        // keeps strips whole. Adding or removing a draw changes the pieces after it.
        const float angle = rng.Range(0, kPi), length = rng.Range(5, 10), width = rng.Range(2.5f, 4.5f);
        const glm::vec2 along(std::cos(angle), std::sin(angle)), across(-along.y, along.x);
        Paint(image,
              Polygon({c - along * length - across * width, c + along * length - across * width,
                       c + along * length + across * width, c - along * length + across * width}),
              kColours[i % 6]);
    }
    return image;
}

Image Particle() {
    Image image(64, 64);
    image.Fill([](float u, float v) {
        const float r = glm::length(glm::vec2(u - 0.5f, v - 0.5f)) * 2;
        // Falls from 1 at the centre to 0 at the edge, then is smoothed so that neither end shows
        // a crease; halfway out it is 0.5. The clamp keeps the corners at 0.
        const float a = std::clamp(1 - r, 0.0f, 1.0f);
        return glm::vec4(0.85f, 0.94f, 1.0f, a * a * (3 - 2 * a));
    });
    return image;
}

Image Pause() {
    // The bars are 12 pixels apart, and their outlines take 5 from each side, so 2 pixels stay
    // open between them.
    return Icon(128, Union(RoundBox({48, 64}, {10, 34}, 4), RoundBox({80, 64}, {10, 34}, 4)));
}

Image RoundButton() {
    Image image(160, 160);
    // The 6-pixel rim and its colour match those of the "button" panel, so both tint alike.
    Paint(image, Circle({80, 80}, 78), glm::vec4(0.78f, 0.8f, 0.84f, 1));
    Paint(image, Circle({80, 80}, 72), [](glm::vec2 p) {
        const float shade = 0.9f + 0.1f * p.y / 160.0f;
        return glm::vec4(shade, shade, shade, 1);
    });
    return image;
}

Job Sprite(const char* name, std::function<Image()> make) {
    // Nothing is painted until the job runs. The job keeps the `name` pointer, not a copy of the
    // text, so pass a string literal.
    return [=] { return PngAsset(std::string("sprites/") + name + ".png", "sprite", make()); };
}

}  // namespace

// The file names here need not match the painters: "droplet" is the soft Particle dot, while the
// Droplet shape is used in the pressure badges.
std::vector<Job> SpriteJobs() {
    return {
        Sprite("button", [] { return Panel(384, 128, 40, 6); }),
        Sprite("button_round", RoundButton),
        Sprite("pause", Pause),
        Sprite("pressure_on", [] { return Pressure(true); }),
        Sprite("pressure_off", [] { return Pressure(false); }),
        Sprite("change_gun", ChangeGun),
        Sprite("rotate_nozzle", RotateNozzle),
        Sprite("coin", Coin),
        Sprite("lock", Lock),
        Sprite("joystick_base", JoystickBase),
        Sprite("joystick_knob", JoystickKnob),
        Sprite("bar_frame", BarFrame),
        Sprite("bar_fill", BarFill),
        Sprite("panel", [] { return Panel(800, 560, 48, 6); }),
        Sprite("white", [] { return Image(4, 4, kWhite); }),
        Sprite("confetti", Confetti),
        Sprite("droplet", Particle),
    };
}

}  // namespace jw::bake
