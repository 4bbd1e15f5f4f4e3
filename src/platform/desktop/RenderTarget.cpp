/*
 * Pairs a framebuffer with colour and depth renderbuffers of one fixed size, so a frame can be
 * drawn and read back apart from the window. Make allocates the storage, attaches it and hands out
 * a target once GL reports it complete. The binding is state of the GL context, so what Bind sets
 * lasts until another framebuffer is bound.
 */
#include "platform/desktop/RenderTarget.hpp"

#include <fmt/format.h>

#include "platform/desktop/GlObject.hpp"

namespace jw {

struct RenderTarget::Objects {
    gl::Framebuffer framebuffer = gl::MakeFramebuffer();
    gl::Renderbuffer color = gl::MakeRenderbuffer();
    gl::Renderbuffer depth = gl::MakeRenderbuffer();
};

RenderTarget::RenderTarget(Key, int width, int height)
    : width_(width), height_(height), objects_(std::make_unique<Objects>()) {}

// Runs before objects_ is released, so the framebuffer's name can still be compared; if another
// target is bound by now, that binding stays.
RenderTarget::~RenderTarget() {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (static_cast<GLuint>(bound) == objects_->framebuffer.Id()) BindWindow();
}

Result<std::unique_ptr<RenderTarget>> RenderTarget::Make(int width, int height) {
    if (width <= 0 || height <= 0)
        return Error{fmt::format("a render target of {}x{} has no pixels", width, height)};
    auto target = std::make_unique<RenderTarget>(Key{}, width, height);
    Objects& o = *target->objects_;
    glBindRenderbuffer(GL_RENDERBUFFER, o.color.Id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, o.depth.Id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, o.framebuffer.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, o.color.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, o.depth.Id());
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Success and failure both leave framebuffer 0 bound, so a caller drawing elsewhere has to
    // save its binding and restore it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        return Error{
            fmt::format("a {}x{} render target is not complete (status 0x{:x})", width, height, status)};
    return target;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, objects_->framebuffer.Id());
}

unsigned int RenderTarget::FramebufferId() const {
    return objects_->framebuffer.Id();
}

void RenderTarget::BindWindow() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace jw
