#pragma once
// What one screen decides and a later screen needs: the child's choices along the kitchen,
// the picture of the finished ice cream and two flags of the frame. Lives for the process;
// every launch starts from the defaults.
#include "engine/base/Ref.h"
#include "game/frame/TovoSingleton.h"

namespace engine {
class RenderTexture;
}

class TovoData {
public:
    static TovoData* getInstance();

    virtual ~TovoData();

    virtual bool getFirstHome() const { return firstHome_; }
    virtual void setFirstHome(bool value) { firstHome_ = value; }
    virtual int getDanTongNum() const { return danTongNum_; }
    virtual void setDanTongNum(int value) { danTongNum_ = value; }
    virtual int getDanTongZhiNum() const { return danTongZhiNum_; }
    virtual void setDanTongZhiNum(int value) { danTongZhiNum_ = value; }
    virtual int getShuiGuoNum() const { return shuiGuoNum_; }
    virtual void setShuiGuoNum(int value) { shuiGuoNum_ = value; }
    virtual int getNaiYouNum() const { return naiYouNum_; }
    virtual void setNaiYouNum(int value) { naiYouNum_ = value; }
    virtual int getDressTangGuoNum() const { return dressTangGuoNum_; }
    virtual void setDressTangGuoNum(int value) { dressTangGuoNum_ = value; }
    virtual int getDressShuiGuoNum() const { return dressShuiGuoNum_; }
    virtual void setDressShuiGuoNum(int value) { dressShuiGuoNum_ = value; }
    virtual int getDressQiaoKeLiNum() const { return dressQiaoKeLiNum_; }
    virtual void setDressQiaoKeLiNum(int value) { dressQiaoKeLiNum_ = value; }
    // The one reference the game keeps to the picture; a new picture lets go of the old one.
    virtual const engine::RefPtr<engine::RenderTexture>& getSaveFace() const { return saveFace_; }
    virtual void setSaveFace(engine::RefPtr<engine::RenderTexture> value);
    virtual bool getBannerVisible() const { return bannerVisible_; }
    virtual void setBannerVisible(bool value) { bannerVisible_ = value; }

    // Every field back to the launch defaults, the picture let go (tests).
    void reset();

protected:
    friend class TovoSingleton<TovoData>;
    TovoData();

private:
    bool firstHome_ = false;
    int danTongNum_ = 1;
    int danTongZhiNum_ = 1;
    int shuiGuoNum_ = 1;
    int naiYouNum_ = 1;
    int dressTangGuoNum_ = 0;
    int dressShuiGuoNum_ = 0;
    int dressQiaoKeLiNum_ = 0;
    engine::RefPtr<engine::RenderTexture> saveFace_;
    bool bannerVisible_ = false;
};
