#pragma once

// The capture-the-flag flags: the base flag with its dropped flag ("TeamFlag") and the flag an
// avatar carries ("PlayerPropFlag").
void RegisterFlagTemplates();
