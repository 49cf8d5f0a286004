#pragma once
// Marks the player's craft for the contact handlers of hoops, walls, cosmonauts and debris:
//   if (c.other->GetComponent<IPlayer>()) ...
// The asteroid field's craft is recognised by its "Player" tag instead.
namespace game {

class IPlayer {
public:
    virtual ~IPlayer() = default;
};

}  // namespace game
