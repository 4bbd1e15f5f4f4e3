/*
 * Registers the text's own three fields by name with the type builder.
 */
#include "platform/ui/Text.hpp"

namespace jw {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
}

}  // namespace jw
