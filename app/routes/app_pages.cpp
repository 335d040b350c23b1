#include "app/routes/app_pages.h"

#include "app/routes/feature_routes.h"
#include "app/routes/section_routes.h"
#include "app/views/build_error_view.h"
#include "features/common/common.h"
#include "features/shell/shell_routes.h"


namespace {

using Build = std::function<QWidget*(const Json& arguments)>;

// A page that throws while it is built shows the error view in its place.
Build guarded(Build build)
{
    return [build = std::move(build)](const Json& arguments) {
        return BuildErrorView::guard([&] { return build(arguments); });
    };
}

// A route whose page comes with a later piece of work: the placeholder under the route's name.
RouteDef soon(const char* name, RouteTransition transition)
{
    const QString route = QString::fromLatin1(name);
    return RouteDef{route,
                    [route](const Json&) -> QWidget* { return new ComingSoonPage(route); },
                    transition,
                    AppPages::kDuration,
                    AppPages::kDuration,
                    {}};
}

} // namespace

const QList<RouteDef>& AppPages::routes()
{
    static const QList<RouteDef> list = [] {
        QList<RouteDef> l = ShellRoutes::routes(SectionRoutes::factory());
        for (const FeatureRoutes& f : FeatureRoutes::all()) {
            if (f.routes)
                l << f.routes();
        }
        for (RouteDef& d : l)
            d.page = guarded(std::move(d.page));
        return l;
    }();
    return list;
}

const RouteDef& AppPages::unknown()
{
    // A horizontal slide stands in for the toolkit's default transition.
    static const RouteDef fallback = [] {
        RouteDef d = soon(kUnknownRoute, RouteTransition::SharedAxisX);
        d.forward = d.reverse = kDefaultDuration;
        d.page = guarded(std::move(d.page));
        return d;
    }();
    return fallback;
}

const RouteTable& AppPages::table()
{
    static const RouteTable t(routes(), unknown());
    return t;
}
