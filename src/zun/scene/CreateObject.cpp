// Making objects from models. What a model says about its object (name, transform, switches, script, component
// makers, child paths) is read once into a recipe and kept, so that making thousands of tiles of one model does not
// read its data again.

#include <charconv>
#include <numbers>
#include <unordered_map>

#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"
#include "zun/scene/SceneInternals.h"
#include "zun/scene/Script.h"

namespace zun {

namespace {

constexpr std::string_view kComponents = "Components";
constexpr std::string_view kChildren = "Children";

// One model's data in parsed form, shared by the objects built from it and left unchanged once
// MakeRecipe returns. The defaults here stand for what the model leaves out.
struct Recipe {
    struct ComponentRecipe {
        std::string type;
        ComponentMaker maker = nullptr;
        DataPtr data;
    };
    // Weak, so that a kept recipe does not keep its model alive; RecipeFor compares it to learn
    // whether the address still belongs to the same model.
    std::weak_ptr<Model> model;
    std::string name;
    Vector position;
    Scale scale{1, 1};
    double angle = 0;
    double alpha = 1;
    Vector anchor;
    bool render = true;
    bool update = true;
    bool input = true;
    std::string script;
    std::vector<ComponentRecipe> components;
    std::vector<std::string> children;
};

std::unordered_map<const Model*, std::shared_ptr<const Recipe>>& Recipes() {
    static std::unordered_map<const Model*, std::shared_ptr<const Recipe>> recipes;
    return recipes;
}

// Numbers separated by blanks: "x y" or "s".
std::vector<double> ParseNumbers(std::string_view text) {
    // Commas and tabs separate as well, so "3, 4" gives 3 and 4. One part that is not a number
    // drops the whole list: "3 x" gives nothing rather than 3.
    std::vector<double> numbers;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        while (at < end && (*at == ' ' || *at == ',' || *at == '\t')) ++at;
        // Reached after trailing blanks; parsing the empty rest would fail and throw away the
        // numbers already read.
        if (at == end) break;
        double value = 0;
        auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc()) return {};
        numbers.push_back(value);
        at = next;
    }
    return numbers;
}

// Gives nothing both for an absent key and for a malformed value, but only the latter is logged;
// the caller keeps its default either way. With single_allowed, "2" means 2 on both axes, which
// MakeRecipe permits for Scale but not for Position or Anchor.
std::optional<Vector> ReadVector(const DataStorage& data, std::string_view key, const std::string& path,
                                 bool single_allowed) {
    std::optional<std::string> text = data.GetString(key);
    if (!text) return std::nullopt;
    std::vector<double> numbers = ParseNumbers(*text);
    if (numbers.size() == 2) return Vector{numbers[0], numbers[1]};
    if (numbers.size() == 1 && single_allowed) return Vector{numbers[0], numbers[0]};
    LogError("model " + path + ": " + std::string(key) + " \"" + *text + "\" is not a pair of numbers");
    return std::nullopt;
}

std::shared_ptr<const Recipe> MakeRecipe(const ModelPtr& model) {
    auto recipe = std::make_shared<Recipe>();
    recipe->model = model;
    const DataStorage& data = *model->GetData();
    const std::string& path = model->GetPath();
    recipe->name = data.GetString("Name").value_or(model->GetName());
    if (auto position = ReadVector(data, "Position", path, false)) recipe->position = *position;
    if (auto scale = ReadVector(data, "Scale", path, true)) recipe->scale = *scale;
    if (auto anchor = ReadVector(data, "Anchor", path, false)) recipe->anchor = *anchor;
    // Models give degrees and objects keep radians: 90 becomes about 1.571.
    recipe->angle = data.GetFloat("Rotation", 0) * std::numbers::pi / 180;
    recipe->alpha = data.GetFloat("Alpha", 1);
    // Visible set to false overrules the three switches below, even where one of them is set to
    // true.
    bool visible = data.GetBool("Visible", true);
    recipe->render = visible && data.GetBool("Render", true);
    recipe->update = visible && data.GetBool("Update", true);
    recipe->input = visible && data.GetBool("Input", true);
    recipe->script = data.Get("Script");
    if (DataPtr components = data.GetData(kComponents)) {
        for (const std::string& type : components->GetDataKeys()) {
            ComponentMaker maker = FindComponentType(type);
            if (!maker) {
                // The type is left out of the kept recipe, so registering its maker later has no
                // effect on this model until the recipe is made again.
                LogError("model " + path + ": unknown component type " + type);
                continue;
            }
            recipe->components.push_back({.type = type, .maker = maker, .data = components->GetData(type)});
        }
    }
    recipe->children = data.GetValueArray(kChildren);
    return recipe;
}

// The model must not be null. The caller gets its own shared pointer, so a recipe in use survives
// the table being cleared or its slot being refilled.
std::shared_ptr<const Recipe> RecipeFor(const ModelPtr& model) {
    auto& recipes = Recipes();
    auto& slot = recipes[model.get()];
    // A model at a freed model's address is a different model.
    if (!slot || slot->model.lock() != model) slot = MakeRecipe(model);
    return slot;
}

ModelPtr FindChildModel(ModelManager& models, const Model& parent, const std::string& child) {
    // The child's text is tried as a path of its own first, and only then below the parent: for
    // parent "menu" and child "title", a model "title" wins over "menu/title".
    if (ModelPtr model = models.GetModel(child)) return model;
    return models.GetModel(parent.GetPath() + "/" + child);
}

}  // namespace

// Builds the whole tree first and runs the scripts' Init afterwards, children before parents, so that every Init
// sees its object complete and in place.
class ObjectBuilder {
public:
    // Transform and switches are set first, then children, then components, then the script, so a
    // component maker already finds the object placed and its children there. Button relies on
    // this when it looks up its look children on being added.
    static ObjectPtr Build(const ModelPtr& model, ModelManager& models) {
        std::shared_ptr<const Recipe> recipe = RecipeFor(model);
        ObjectPtr object = Object::Create(recipe->name);
        object->model_path_ = model->GetPath();
        object->position_ = recipe->position;
        object->scale_ = recipe->scale;
        object->angle_ = recipe->angle;
        object->alpha_ = recipe->alpha;
        object->anchor_ = recipe->anchor;
        object->render_.Set(recipe->render);
        object->update_.Set(recipe->update);
        object->input_.Set(recipe->input);
        for (const std::string& path : recipe->children) {
            ModelPtr child_model = FindChildModel(models, *model, path);
            if (!child_model) {
                // A missing child costs only itself; the rest of the tree is still built.
                LogError("model " + model->GetPath() + ": no child model " + path);
                continue;
            }
            // The child's own components are added inside this call, before its parent is set, so
            // they cannot count on reaching the parent while being added.
            ObjectPtr child = Build(child_model, models);
            child->parent_ = object.get();
            // The child gathered its updaters while it had no parent, so its count is handed up
            // here. Without this the update walk could skip a subtree that has work to do.
            object->AddUpdaters(static_cast<std::ptrdiff_t>(child->updaters_));
            object->children_.push_back(std::move(child));
        }
        for (const auto& part : recipe->components) {
            ComponentPtr component;
            GuardedCall([&] { return "making " + part.type + " for model " + model->GetPath(); },
                        [&] { component = part.maker(*object, *part.data); });
            // Skips a maker that produced nothing, and one that already put its component on this
            // object, which would otherwise be added twice. The empty name means that components
            // of one model do not replace each other.
            if (component && component->GetObject() != object.get()) object->AddComponentPtr(component, "");
        }
        if (!recipe->script.empty()) {
            if (std::shared_ptr<Script> script = MakeScript(recipe->script))
                object->SetScriptWithoutInit(std::move(script));
            else
                LogError("model " + model->GetPath() + ": unknown script " + recipe->script);
        }
        return object;
    }

    static void Init(Object& object) {
        for (const auto& child : object.GetChildren()) Init(*child);
        if (object.GetScript()) {
            // Holds the script through its own Init, even if that call gives the object another
            // script.
            std::shared_ptr<Script> held = object.script_;
            GuardedCall([&] { return "Init of " + object.GetModelPath(); }, [&] { held->Init(object); });
        }
    }
};

ObjectPtr CreateObject(const ModelPtr& model) {
    // Without a model or an application the result is null with no log entry; the overload taking
    // a path logs both cases itself. The finished root has been given no parent here, so placing
    // it in the scene is left to the caller, after the Inits have run.
    if (!model || !Application::Exists()) return nullptr;
    ObjectPtr object = ObjectBuilder::Build(model, Application::Get().GetModelManager());
    ObjectBuilder::Init(*object);
    return object;
}

ObjectPtr CreateObject(std::string_view model_path) {
    if (!Application::Exists()) {
        LogError("CreateObject(" + std::string(model_path) + ") without an application");
        return nullptr;
    }
    ModelPtr model = Application::Get().GetModelManager().GetModel(model_path);
    if (!model) {
        LogError("no model " + std::string(model_path));
        return nullptr;
    }
    return CreateObject(model);
}

bool ModelExists(std::string_view model_path) {
    return Application::Exists() && Application::Get().GetModelManager().HasModel(model_path);
}

void ForgetObjectRecipes() {
    // The next object of a model reads its data again; a build under way goes on with the recipe
    // it holds.
    Recipes().clear();
}

}  // namespace zun
