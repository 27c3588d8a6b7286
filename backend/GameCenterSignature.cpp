/*
 * Checks the platform before touching the sign-in object, so off iOS no GameCenterSignIn is
 * created here, then leaves both handlers to GenerateIdentity.
 */
#include "backend/GameCenterSignature.h"

#include "backend/LoginManager.h"
#include "engine/Application.h"
#include "services/signin/GameCenterSignIn.h"

void GameCenterSignature::Generate(const Succeeded& onSucceeded, const Failed& onFailed) {
  if (engine::Application::platform() != engine::RuntimePlatform::IPhonePlayer) {
    onFailed("GameCenter authentication is only available for iOS");
    return;
  }
  LoginManager::GameCenter().GenerateIdentity(onSucceeded, onFailed);
}
