// SceneBuilder: the one way a scene is built. Scene files are read into it (SceneFile), tools and
// tests call it from C++, and Instantiate places a prefab with it at run time; all get the same
// checks: component types and fields through the registry, references resolved relative to the
// object that holds them, required fields, prefab cycles and budgets. Nothing half-builds: the first
// error is kept, later calls do nothing, and Build() hands it back naming the file and the JSON path
// where that value sits (for a scene built in C++, the path it takes in the file ToJson() writes).
//
//   SceneBuilder b("menu.json");
//   SceneBuilder::Node canvas = b.Root("Canvas");
//   canvas.Add("Canvas");
//   SceneBuilder::Node title = canvas.Child("Title");
//   title.Add("Text").Set("text", "Jetwash").Set("alignment", "Center");
//   canvas.Add("Menu").Set("title", title.Ref());  // written as "Title", and still right if renamed
//   auto scene = b.Build("menu", 1);
//
// References given as Ref() point at the object itself, so renaming or moving it keeps them right;
// ToJson() writes them as paths relative to their holder ("." the holder, ".." its parent). A
// reference written in a prefab file never leaves that prefab.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/math/Math.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/Value.hpp"

namespace jw {

struct FieldInfo;
class PrefabCache;

class SceneBuilder {
  public:
    // Most objects one build may make, prefabs within prefabs included: a scene file of a few
    // kilobytes whose prefabs fan out cannot fill the memory.
    static constexpr size_t kMaxObjects = 100000;
    static constexpr size_t kMaxFieldValues = 1000000;

    class Node;
    // A component being built.
    class Part {
      public:
        Part& Set(std::string_view field, Value value);
        Part& Enabled(bool enabled);
        // A reference to this component, for another's field.
        Value Ref() const;
        Component* Get() const { return component_; }

      private:
        friend class SceneBuilder;
        friend class Node;
        Part(SceneBuilder* b, size_t node, size_t index, Component* c)
            : builder_(b), node_(node), index_(index), component_(c) {}
        SceneBuilder* builder_;
        size_t node_;
        size_t index_;  // in its node's written components
        Component* component_;
    };

    // An object being built.
    class Node {
      public:
        Node Child(std::string name);
        // A prefab placed as a child; its own fields come from its file, overrides change them.
        Node Prefab(std::string_view prefab);
        Node& Name(std::string name);
        Node& Active(bool active);
        Node& Position(Vec3 p);
        Node& Euler(Vec3 degrees);
        Node& Scale(Vec3 s);
        Node& Survive();
        Part Add(std::string_view type);
        template <typename T>
        Part Add();
        // On a prefab instance: sets `type`.`field` on the object at `path` inside it ("" the root).
        Node& Override(std::string_view path, std::string_view type, std::string_view field, Value value);
        // A reference to this object, for a field.
        Value Ref() const;
        SceneObject* Get() const;
        bool Valid() const { return builder_ != nullptr; }
        static Node None() { return Node(nullptr, 0); }

      private:
        friend class SceneBuilder;
        Node(SceneBuilder* b, size_t index) : builder_(b), index_(index) {}
        SceneBuilder* builder_;
        size_t index_;
    };

    // Builds a new scene; `file` names it in messages (and is the file ToJson's text becomes).
    explicit SceneBuilder(std::string file);
    // Builds into a scene that may be running (Instantiate): nothing wakes before FinishInto().
    SceneBuilder(std::string file, Scene& into);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    Node Root(std::string name);
    Node RootPrefab(std::string_view prefab);
    // Prefab files read during this build (and kept by the scene for Instantiate): each once.
    void UsePrefabs(std::shared_ptr<PrefabCache> cache);

    bool Failed() const { return !error_.empty(); }
    const std::string& ErrorText() const { return error_; }
    // Records the first error, at the place being built ("file: /pointer: problem").
    void Fail(const std::string& pointer, const std::string& problem);
    // Records the first error as it stands (it names its own file).
    void FailText(std::string text);

    // Applies every field, checks the required ones and hands the scene over, asleep.
    Result<std::unique_ptr<Scene>> Build(std::string sceneName, int buildIndex);
    // For a builder made with a scene: applies the fields, then wakes the new objects.
    Result<SceneObject*> FinishInto(SceneObject* parent);
    // The scene file text for what was built from C++: prefab instances stay instances.
    std::string ToJson() const;

    // The scene-file front end steers where messages point.
    struct Site {
        std::string file;
        std::string pointer;
    };
    void EnterPrefabFile(std::string file, std::string prefab);
    void LeavePrefabFile();
    const std::vector<std::string>& PrefabChain() const { return prefabChain_; }
    Node NewNode(SceneObject* parent, std::string name, Site site);
    // Places prefab `prefab` under `parent` (null: a root), written at `pointer` of the current file.
    Node Place(SceneObject* parent, std::string_view prefab, const std::string& pointer);
    void SetPointer(Node node, std::string pointer);
    const std::string& CurrentFile() const { return currentFile_; }
    PrefabCache& Prefabs();

  private:
    struct FieldRecord;
    struct PartRecord;
    struct OverrideRecord;
    struct NodeRecord;
    struct Pending;

    NodeRecord& Rec(size_t index) { return *nodes_[index]; }
    const NodeRecord& Rec(size_t index) const { return *nodes_[index]; }
    Status ApplyFields();
    Status CheckRequired(const std::vector<SceneObject*>& objects) const;
    void Queue(Component* c, const FieldInfo* f, Value value, const std::string& pointer,
               SceneObject* holder);
    std::string ChildPointer(NodeRecord& parent, bool component);
    void WriteNode(const NodeRecord& n, void* out) const;

    Scene* scene_ = nullptr;
    std::unique_ptr<Scene> owned_;
    std::string file_;
    std::string currentFile_;
    std::vector<std::string> prefabChain_;
    std::vector<SceneObject*> prefabRoots_;  // the instance each prefab file being read builds
    std::vector<size_t> roots_;              // nodes written at the top of the file
    std::deque<std::unique_ptr<NodeRecord>> nodes_;
    std::unordered_map<const SceneObject*, size_t> byObject_;
    std::vector<Pending> pending_;
    std::shared_ptr<PrefabCache> prefabs_;
    size_t objectCount_ = 0;
    std::string error_;
};

template <typename T>
SceneBuilder::Part SceneBuilder::Node::Add() {
    const std::string name = codec::TypeNameOf(typeid(T));  // the registered name when there is one
    return Add(name);
}

}  // namespace jw
