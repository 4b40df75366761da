#pragma once
// The base of every tool panel: turns touches on the panel's tools into taps, drag
// starts and drag moves and ends for the subclass, and keeps every piece's home
// position, the tools' shadows and the boxes' open/closed state.
#include <string>
#include <vector>

#include "game/tools/TovoDropView.h"

enum TOOL_DROP_TYPE {
    TOOL_DROP_FREE = 1,  // the first move asks for a drag
    TOOL_DROP_PULL = 2,  // only a pull of 60 design units out of the panel asks
};

struct TOOLPOSITION {
    std::string name;  // group name followed by the piece's name
    int tag = -1;
    engine::Vec2 position;
};

class ToolView : public TovoDropView {
public:
    static constexpr float kPullDistance = 60;  // design units
    static constexpr int kTapTolerance = 50;    // screen points, not scaled

    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    virtual bool onToolDropBegan(engine::Touch* touch);
    virtual void onToolDropMoved(engine::Touch* touch);
    virtual void onToolDropEnded(engine::Touch* touch);
    virtual void onToolClick(engine::Touch* touch);
    virtual void onCloseHeZi(const std::string& name);
    virtual bool getIsVertical() { return isVertical_; }
    virtual void setIsVertical(bool vertical) { isVertical_ = vertical; }
    virtual int getDropType() { return dropType_; }
    virtual void setDropType(int type) { dropType_ = type; }

    // Every piece back home and visible, every box closed; opacity is left alone.
    void onInitTool();
    // Opens the box whose closed node is given (closing the others), closes the box whose
    // open node is given; none closes every box.
    void onDecodeHeZiState(engine::Node* node);
    // The first shadow of `node`: a sibling named "yingzi" with its tag.
    engine::Node* getYingZi(engine::Node* node);

    const std::vector<TOOLPOSITION>& getToolPositions() const { return positions_; }

protected:
    // The groups under the layout's "tool" node.
    std::vector<engine::Node*> toolGroups();

private:
    bool mayStartDrag(engine::Touch* touch);

    engine::Vec2 pressPoint_;
    std::vector<TOOLPOSITION> positions_;
    bool isVertical_ = false;
    int dropType_ = TOOL_DROP_PULL;
};
