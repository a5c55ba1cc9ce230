#pragma once
// Which neighbouring areas are in the build yet (temporary, while they land).
#define ZUMLO_LINK_PIECES 1     // TileElement, ShapeElement, TileManager, InputManager
#define ZUMLO_LINK_TUTORIAL 1   // Tutorial_Manager
#define ZUMLO_LINK_SAVE 1       // SaveManager, Load_Manager, PrefKeys
#define ZUMLO_LINK_SCREENS 1    // MainMenu_Handler, Pause_Handler, Color_Handler, AudioClip_Manager, ShakeEffect
#define ZUMLO_LINK_SERVICES 1   // Custom_IDN
#define ZUMLO_LINK_OFFER 1      // GameOver_Confirm_Handler
