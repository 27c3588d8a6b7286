#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Resources by name. Only names from our own registry resolve: a name never becomes a file path
// chosen by outside input. Registration is process-wide.
class Resources {
 public:
  // Object templates: a builder fills a fresh root object (named after the template) and may
  // add children; see Instantiate in GameObject.h.
  using TemplateBuilder = std::function<void(GameObject& root)>;
  static void RegisterTemplate(std::string name, TemplateBuilder builder);
  static bool HasTemplate(std::string_view name);
  static const TemplateBuilder* FindTemplate(std::string_view name);

  // Text assets: registered with their text, or with a file under the content root that is
  // read on first use ("locale_en" -> content/data/locale_en.txt).
  static void RegisterText(std::string name, std::string text);
  static void RegisterTextFile(std::string name, std::string relativePath);
  static std::optional<std::string> LoadText(std::string_view name);

  // The folder that holds content/ data files: the ASHFANG_CONTENT_DIR environment variable,
  // else the one set here, else content/ of the source tree named by ASHFANG_SOURCE_DIR (the
  // test runner sets it), else the source tree's content/ found from the working directory.
  static void SetContentRoot(std::string path);
  static std::string ContentRoot();

  // Textures and sprites are names that exist or not (nothing is drawn headless).
  static void RegisterTexture(std::string name);
  static bool HasTexture(std::string_view name);

  static void ClearForTests();  // forgets texts and textures registered at run time
};

}  // namespace engine
