/*
 * Checks the conversion between zoom levels and map regions, and the map rectangles built from a
 * distance or a region. Setting a level writes a longitude span of 360 / 2^(level + 2) * width /
 * 256 degrees, and reading a level inverts that from the span and width the map has then. The zoom
 * setter goes through the centring entry, which a map class can override.
 */
#include "Platform/Testing/MainActorReports.h"
#include "QVFrameworkCoreUI/Views/MapKitMath.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <thread>

using namespace QVFrameworkCoreUI;
using CoreLocation::LocationCoordinate2D;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(MapZoom, EveryLevelFromZeroToSixteenComesBack)
{
    for (double width : { 256.0, 390.0 }) {
        auto map = MapKit::MapView::create({ 0, 0, width, 600 });
        for (int level = 0; level <= 16; ++level) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", level " << level);
            qvSetCenterCoordinate(*map, { 48.2, 16.4 }, level, false);
            EXPECT_EQ(map->centerCoordinate(), (LocationCoordinate2D { 48.2, 16.4 }));
            // At level 0 a map 256 wide spans 360 / 4 = 90 degrees, and each level halves that. A
            // map 390 wide shows 390 / 256 times as much at the same level, which is why reading
            // the level back needs the width.
            EXPECT_NEAR(map->region().span.longitudeDelta, 360 / std::exp2(level + 2) * width / 256, 1e-12);
            EXPECT_GT(map->region().span.latitudeDelta, 0) << "widened by the map";
            EXPECT_NEAR(qvZoomLevel(*map), level, 1e-9);
        }
        qvSetZoomLevel(*map, 2.5, false);
        EXPECT_NEAR(qvZoomLevel(*map), 2.5, 1e-9) << "fractional levels too";
    }
}

TEST(MapZoom, LevelsAreClampedAndANotANumberLevelIsZero)
{
    auto map = MapKit::MapView::create({ 0, 0, 256, 256 });
    struct Case {
        double level;
        double longitudeDelta;
    };
    // Levels are held between 0 and 16, so 20 and infinity give the span of 16, 360 / 2^18.
    // Not-a-number needs a rule of its own, since its comparisons are false and a plain clamp
    // could let it through.
    const Case cases[] = {
        { 0, 90 },
        { 2, 22.5 },
        { -3, 90 },
        { nan, 90 },
        { 16, 360 / std::exp2(18) },
        { 20, 360 / std::exp2(18) },
        { std::numeric_limits<double>::infinity(), 360 / std::exp2(18) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Animated here, yet the span is read straight away: the region has to change at once.
        qvSetZoomLevel(*map, c.level, true);
        EXPECT_DOUBLE_EQ(map->region().span.longitudeDelta, c.longitudeDelta);
    }
}

TEST(MapZoom, ANotANumberCentreIgnoresTheSetters)
{
    for (auto centre : { LocationCoordinate2D { nan, 0 }, LocationCoordinate2D { 0, nan } }) {
        auto map = MapKit::MapView::create({ 0, 0, 256, 256 });
        map->setRegion({ centre, { 1, 2 } });
        qvSetZoomLevel(*map, 5, false);
        // The new centre is valid, but the map's present one is not, and that alone makes the
        // setter do nothing. Level 5 would have given a span of 360 / 128 = 2.8125 in place of the
        // 2 that stays.
        qvSetCenterCoordinate(*map, { 10, 10 }, 5, false);
        EXPECT_EQ(map->region().span.longitudeDelta, 2);
        EXPECT_TRUE(
            std::isnan(map->centerCoordinate().latitude) || std::isnan(map->centerCoordinate().longitude));
    }
}

TEST(MapZoom, ZeroSpanOrWidthGivesLevelZero)
{
    auto map = MapKit::MapView::create({ 0, 0, 256, 256 });
    // Both a zero span and a zero width would put a zero into the logarithm or the division behind
    // the level, so each is answered with 0.
    map->setRegion({ { 0, 0 }, { 0, 0 } });
    EXPECT_EQ(qvZoomLevel(*map), 0);
    auto narrow = MapKit::MapView::create({ 0, 0, 0, 256 });
    narrow->setRegion({ { 0, 0 }, { 10, 10 } });
    EXPECT_EQ(qvZoomLevel(*narrow), 0);
    qvSetZoomLevel(*narrow, 4, false);
    EXPECT_EQ(narrow->region().span.longitudeDelta, 0) << "no width: no span";
    EXPECT_EQ(qvZoomLevel(*narrow), 0);
}

TEST(MapRects, ASquareOfTheDistanceAndARegionsCorners)
{
    // The number of map points in a metre grows away from the equator, to about twice as many at
    // 60 degrees, so a fixed factor would pass at latitude 0 and fail at the others.
    for (double latitude : { 0.0, 45.0, -60.0 }) {
        SCOPED_TRACE(latitude);
        LocationCoordinate2D coordinate { latitude, 7.5 };
        auto rect = qvMapRect(coordinate, 1000);
        double side = 1000 * MapKit::mapPointsPerMeterAtLatitude(latitude);
        EXPECT_NEAR(rect.size.width, side, 1e-6);
        EXPECT_NEAR(rect.size.height, side, 1e-6);
        auto centre = MapKit::mapPointForCoordinate(coordinate);
        EXPECT_NEAR(rect.origin.x + rect.size.width / 2, centre.x, 1e-6);
        EXPECT_NEAR(rect.origin.y + rect.size.height / 2, centre.y, 1e-6);
    }
    // Takes the expected side from the world's width in map points, independently of the per-metre
    // function used above.
    EXPECT_NEAR(qvMapRect({ 0, 0 }, 1000).size.width, 1000 * MapKit::MapSizeWorld / 40075016.68557849, 1e-6);

    auto point = MapKit::mapPointForCoordinate({ 30, 40 });
    EXPECT_EQ(mapRectForCoordinateRegion({ { 30, 40 }, { 0, 0 } }), (MapKit::MapRect { point, { 0, 0 } }));

    // The northern hemisphere's western half: from the top left corner to the world's middle.
    auto half = mapRectForCoordinateRegion(
        { { MapKit::MaximumLatitude / 2, -90 }, { MapKit::MaximumLatitude, 180 } });
    EXPECT_NEAR(half.origin.x, 0, 1e-6);
    EXPECT_NEAR(half.origin.y, 0, 1e-6);
    EXPECT_NEAR(half.size.width, MapKit::MapSizeWorld / 2, 1e-6);
    EXPECT_NEAR(half.size.height, MapKit::MapSizeWorld / 2, 1e-6);
}

TEST(MapZoom, OffTheMainThreadEveryEntryReportsAndGoesOn)
{
    Testing::MainActorReports reports;
    auto map = MapKit::MapView::create({ 0, 0, 256, 256 });
    std::thread([&] {
        qvMapRectForCoordinateRegion({ { 0, 0 }, { 1, 1 } });
        qvMapRectForCoordinateRadiusInMeters({ 0, 0 }, 10);
        qvSetCenterCoordinate(*map, { 0, 0 }, 3, false);
        qvSetZoomLevel(*map, 4, false); // and the entry it sends
        qvZoomLevel(*map);
    }).join();
    EXPECT_EQ(reports.count("QVFrameworkCoreUI/MapKit+Math"), 5u);
    // The level set last on the other thread is still in force.
    EXPECT_NEAR(qvZoomLevel(*map), 4, 1e-9);
}

// A map class with its own centring: the zoom setter goes through it.
class CountingMap final : public MapKit::MapView, public MapViewTools {
public:
    static std::shared_ptr<CountingMap> create() { return std::shared_ptr<CountingMap>(new CountingMap()); }
    // The qualified call runs the standard centring; unqualified, it would call this override
    // again without end.
    void qvSetCenterCoordinate(MapKit::MapView& self, LocationCoordinate2D coordinate,
        CoreGraphics::Float zoomLevel, bool animated) override
    {
        ++calls;
        MapViewTools::qvSetCenterCoordinate(self, coordinate, zoomLevel, animated);
    }
    int calls = 0;

private:
    CountingMap()
        : MapKit::MapView({ 0, 0, 256, 256 })
    { }
};

TEST(MapZoom, TheZoomSetterSendsTheCentringEntry)
{
    auto map = CountingMap::create();
    // The setter is handed the map as a plain argument and still has to find its override, once.
    // The level read back shows that the override passed the call on.
    qvSetZoomLevel(*map, 3, false);
    EXPECT_EQ(map->calls, 1);
    EXPECT_NEAR(qvZoomLevel(*map), 3, 1e-9);
}

} // namespace
