// JSON to Value and back, for scene files and the automation driver. Private to the engine.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/base/Result.hpp"
#include "platform/scene/Value.hpp"

namespace jw {

// Errors carry a JSON-pointer suffix ("/2: ...") relative to `j`.
Result<Value> JsonToValue(const nlohmann::json& j, size_t maxArray);
// References become paths ("A/B"), or {"path": ..., "type": ...} for components. With `holder`, as a
// scene file writes them: paths relative to the holder, a component by its object's path.
nlohmann::json ValueToJson(const Value& v, const SceneObject* holder = nullptr);

}  // namespace jw
