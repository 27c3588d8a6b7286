#pragma once

namespace engine {
struct Scene;
}

// The map scenes, each a playable level with its level manager, spawn points, supplies and
// barrels over static geometry the navigation mesh bakes from.
void BuildHospital_1Scene(engine::Scene& scene);
void BuildHangars_1Scene(engine::Scene& scene);
void BuildMotel_1Scene(engine::Scene& scene);
void BuildTrailer_Park_1Scene(engine::Scene& scene);
void BuildTutorialScene(engine::Scene& scene);
void BuildTutorial_2Scene(engine::Scene& scene);
void BuildCity_1_DayScene(engine::Scene& scene);
void BuildBunker_1Scene(engine::Scene& scene);
void BuildMilitary_1Scene(engine::Scene& scene);

// Registers every map scene above under its scene name.
void RegisterMapScenes();
