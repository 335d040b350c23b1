// The icon catalogue: every glyph of the icon font the application shows, by the font's own name
// for it (".ph-wrench" is `wrench`; a bold weight adds "Bold"). Code points are written here only.
// An icon that points somewhere (an arrow, a chevron, back, forward, undo, a list's bullets) is
// `directed()`: only those mirror in right to left; a check mark, a plus or a clock never do.
#pragma once

#include "ui/theme/tv_icon.h"

#include <QString>

// Each icon is a compile-time value made of a code point and the weight chosen by regular() or
// bold(). The code points lie in Unicode's private use area, so they mean something only in the
// icon font: drawn with a text font they give a missing or unrelated glyph. To add an icon, choose
// the constructor by weight, and append directed() only if the picture points to a side. That
// settles the mirroring here once, and drawing code just passes its layout direction to paint(),
// as AppStyle does.
class AppIcons {
public:
    // The class is only a scope for its static members, so no object of it can be made.
    AppIcons() = delete;

    // In right to left this is drawn pointing right, so "back" uses arrowLeft in both layouts.
    // Choosing arrowRight by hand for right to left would cancel the mirroring and point the wrong
    // way.
    static constexpr TvIcon arrowLeft = TvIcon::regular(0xE058).directed();
    static constexpr TvIcon arrowRight = TvIcon::regular(0xE06C).directed();
    // Not directed: the arrows show a turn, and mirroring would make it run counter-clockwise.
    static constexpr TvIcon arrowsClockwise = TvIcon::regular(0xE094);
    // Points both ways at once, so there is no side to mirror.
    static constexpr TvIcon arrowsLeftRight = TvIcon::regular(0xE0A0);
    // The arrow leaves its square towards an upper corner, and the sideways part of that is what
    // gets mirrored.
    static constexpr TvIcon arrowSquareOut = TvIcon::regular(0xE5DE).directed();
    // A diagonal counts as directed too: mirrored, it points up and to the left.
    static constexpr TvIcon arrowUpRight = TvIcon::regular(0xE092).directed();
    static constexpr TvIcon arrowUUpLeft = TvIcon::regular(0xE08A).directed();
    static constexpr TvIcon bank = TvIcon::regular(0xE0B4);
    static constexpr TvIcon barcode = TvIcon::regular(0xE0B8);
    // The battery states are separate glyphs, this one and batteryCharging further down, not a
    // battery with a mark laid over it.
    static constexpr TvIcon batteryWarning = TvIcon::regular(0xE0C8);
    static constexpr TvIcon bell = TvIcon::regular(0xE0CE);
    static constexpr TvIcon bellRinging = TvIcon::regular(0xE5E8);
    static constexpr TvIcon bookmarksSimple = TvIcon::regular(0xE5F0);
    static constexpr TvIcon buildings = TvIcon::regular(0xE102);
    static constexpr TvIcon calendar = TvIcon::regular(0xE108);
    static constexpr TvIcon calendarCheck = TvIcon::regular(0xE712);
    static constexpr TvIcon camera = TvIcon::regular(0xE10E);
    static constexpr TvIcon car = TvIcon::regular(0xE112);
    static constexpr TvIcon calendarBlank = TvIcon::regular(0xE10A);
    // The vertical carets stay undirected, as mirroring swaps only left and right. The two
    // sideways ones below need it.
    static constexpr TvIcon caretDown = TvIcon::regular(0xE136);
    // Like the arrows, the sideways carets are named for left to right: in right to left caretLeft
    // points right and caretRight points left.
    static constexpr TvIcon caretLeft = TvIcon::regular(0xE138).directed();
    static constexpr TvIcon caretRight = TvIcon::regular(0xE13A).directed();
    static constexpr TvIcon caretUp = TvIcon::regular(0xE13C);
    static constexpr TvIcon chartLine = TvIcon::regular(0xE154);
    // The line rises to the right in both layouts, because a chart is not treated as pointing
    // somewhere; trendUp is handled alike.
    static constexpr TvIcon chartLineUp = TvIcon::regular(0xE156);
    static constexpr TvIcon chatCircleText = TvIcon::regular(0xE16E);
    // AppStyle draws this in a ticked check box. It comes from the bold font, a family of its own,
    // so the weight has to be chosen here and cannot be set on the font later.
    static constexpr TvIcon checkBold = TvIcon::bold(0xE182);
    static constexpr TvIcon checkCircle = TvIcon::regular(0xE184);
    static constexpr TvIcon circle = TvIcon::regular(0xE18A);
    // The two halves differ, but the shape points nowhere, so it is drawn the same in both
    // layouts.
    static constexpr TvIcon circleHalf = TvIcon::regular(0xE18C);
    static constexpr TvIcon clock = TvIcon::regular(0xE19A);
    // The arrow shows time turned back, and clocks run the same way in every layout, so it must
    // not be mirrored although it resembles an undo arrow.
    static constexpr TvIcon clockCounterClockwise = TvIcon::regular(0xE1A0);
    static constexpr TvIcon code = TvIcon::regular(0xE1BC);
    static constexpr TvIcon coins = TvIcon::regular(0xE78E);
    static constexpr TvIcon copy = TvIcon::regular(0xE1CA);
    static constexpr TvIcon cpu = TvIcon::regular(0xE610);
    static constexpr TvIcon creditCard = TvIcon::regular(0xE1D2);
    static constexpr TvIcon currencyCircleDollar = TvIcon::regular(0xE54C);
    static constexpr TvIcon desktop = TvIcon::regular(0xE560);
    static constexpr TvIcon deviceMobile = TvIcon::regular(0xE1E0);
    static constexpr TvIcon dotsNine = TvIcon::regular(0xE1FC);
    static constexpr TvIcon dotsThree = TvIcon::regular(0xE1FE);
    // The upright form of dotsThree is a glyph of its own, so no rotation is needed when drawing.
    static constexpr TvIcon dotsThreeVertical = TvIcon::regular(0xE208);
    static constexpr TvIcon downloadSimple = TvIcon::regular(0xE20C);
    static constexpr TvIcon drop = TvIcon::regular(0xE210);
    static constexpr TvIcon envelope = TvIcon::regular(0xE214);
    static constexpr TvIcon eye = TvIcon::regular(0xE220);
    // The struck-out forms, such as this one, bellSlash and wifiSlash, are whole glyphs: a toggle
    // swaps one icon for the other and draws no line itself.
    static constexpr TvIcon eyeSlash = TvIcon::regular(0xE224);
    static constexpr TvIcon fileText = TvIcon::regular(0xE23A);
    static constexpr TvIcon firstAidKit = TvIcon::regular(0xE570);
    static constexpr TvIcon funnel = TvIcon::regular(0xE266);
    static constexpr TvIcon gameController = TvIcon::regular(0xE26E);
    static constexpr TvIcon gauge = TvIcon::regular(0xE628);
    static constexpr TvIcon gear = TvIcon::regular(0xE270);
    static constexpr TvIcon globe = TvIcon::regular(0xE288);
    static constexpr TvIcon handCoins = TvIcon::regular(0xEA8C);
    static constexpr TvIcon handPalm = TvIcon::regular(0xE57E);
    static constexpr TvIcon hardDrives = TvIcon::regular(0xE2A0);
    static constexpr TvIcon headset = TvIcon::regular(0xE584);
    static constexpr TvIcon hourglass = TvIcon::regular(0xE2B2);
    static constexpr TvIcon hourglassMedium = TvIcon::regular(0xE2B8);
    static constexpr TvIcon house = TvIcon::regular(0xE2C2);
    static constexpr TvIcon imageSquare = TvIcon::regular(0xE2CC);
    static constexpr TvIcon info = TvIcon::regular(0xE2CE);
    static constexpr TvIcon key = TvIcon::regular(0xE2D6);
    static constexpr TvIcon lightbulb = TvIcon::regular(0xE2DC);
    static constexpr TvIcon lightning = TvIcon::regular(0xE2DE);
    static constexpr TvIcon link = TvIcon::regular(0xE2E2);
    static constexpr TvIcon linkBreak = TvIcon::regular(0xE2E4);
    // Directed for its layout, not for an arrow: mirroring moves the numbers to the right, where a
    // right-to-left line begins.
    static constexpr TvIcon listNumbers = TvIcon::regular(0xE2F6).directed();
    static constexpr TvIcon lock = TvIcon::regular(0xE2FA);
    static constexpr TvIcon magnifyingGlass = TvIcon::regular(0xE30C);
    static constexpr TvIcon mapPin = TvIcon::regular(0xE316);
    static constexpr TvIcon megaphone = TvIcon::regular(0xE324);
    // AppStyle draws this in a partly checked box, in the same bold weight as checkBold, so both
    // marks look equally heavy.
    static constexpr TvIcon minusBold = TvIcon::bold(0xE32A);
    static constexpr TvIcon money = TvIcon::regular(0xE588);
    static constexpr TvIcon monitor = TvIcon::regular(0xE32E);
    static constexpr TvIcon moon = TvIcon::regular(0xE330);
    static constexpr TvIcon notePencil = TvIcon::regular(0xE34C);
    static constexpr TvIcon note = TvIcon::regular(0xE348);
    static constexpr TvIcon notepad = TvIcon::regular(0xE63E);
    static constexpr TvIcon pause = TvIcon::regular(0xE39E);
    static constexpr TvIcon pencilSimple = TvIcon::regular(0xE3B4);
    static constexpr TvIcon phone = TvIcon::regular(0xE3B8);
    // The triangle points right but is deliberately left undirected here, so it keeps that side in
    // right to left as well.
    static constexpr TvIcon play = TvIcon::regular(0xE3D0);
    static constexpr TvIcon plugCharging = TvIcon::regular(0xEB5C);
    static constexpr TvIcon plugs = TvIcon::regular(0xEB56);
    static constexpr TvIcon plus = TvIcon::regular(0xE3D4);
    // Same code point as plus: the two fonts share their numbering, and bold() alone makes the
    // difference. Changing the number in one of them calls for the same change in the other.
    static constexpr TvIcon plusBold = TvIcon::bold(0xE3D4);
    static constexpr TvIcon package = TvIcon::regular(0xE390);
    static constexpr TvIcon plusCircle = TvIcon::regular(0xE3D6);
    static constexpr TvIcon power = TvIcon::regular(0xE3DA);
    static constexpr TvIcon printer = TvIcon::regular(0xE3DC);
    static constexpr TvIcon prohibit = TvIcon::regular(0xE3DE);
    static constexpr TvIcon qrCode = TvIcon::regular(0xE3E6);
    static constexpr TvIcon radioButton = TvIcon::regular(0xEB08);
    static constexpr TvIcon receipt = TvIcon::regular(0xE3EC);
    static constexpr TvIcon rocketLaunch = TvIcon::regular(0xE3FE);
    static constexpr TvIcon sealCheck = TvIcon::regular(0xE606);
    static constexpr TvIcon shareNetwork = TvIcon::regular(0xE408);
    static constexpr TvIcon shieldWarning = TvIcon::regular(0xE412);
    static constexpr TvIcon shieldCheck = TvIcon::regular(0xE40C);
    static constexpr TvIcon shoppingCart = TvIcon::regular(0xE41E);
    // Directed together with signOut; if only one of the pair were, their arrows would no longer
    // match in right to left.
    static constexpr TvIcon signIn = TvIcon::regular(0xE428).directed();
    static constexpr TvIcon signOut = TvIcon::regular(0xE42A).directed();
    static constexpr TvIcon slidersHorizontal = TvIcon::regular(0xE434);
    static constexpr TvIcon sparkle = TvIcon::regular(0xE6A2);
    // The sound waves stay on their side in both layouts, since the glyph is not directed.
    static constexpr TvIcon speakerHigh = TvIcon::regular(0xE44A);
    static constexpr TvIcon spinnerGap = TvIcon::regular(0xE66C);
    static constexpr TvIcon squaresFour = TvIcon::regular(0xE464);
    static constexpr TvIcon stack = TvIcon::regular(0xE466);
    static constexpr TvIcon sticker = TvIcon::regular(0xE5AC);
    static constexpr TvIcon storefront = TvIcon::regular(0xE470);
    static constexpr TvIcon sun = TvIcon::regular(0xE472);
    static constexpr TvIcon tag = TvIcon::regular(0xE478);
    // Logos are never directed, as a mirrored mark would no longer be the service's own.
    static constexpr TvIcon telegramLogo = TvIcon::regular(0xE5BC);
    static constexpr TvIcon thermometerHot = TvIcon::regular(0xE5CA);
    static constexpr TvIcon timer = TvIcon::regular(0xE492);
    static constexpr TvIcon toolbox = TvIcon::regular(0xECA0);
    static constexpr TvIcon trash = TvIcon::regular(0xE4A6);
    static constexpr TvIcon trendUp = TvIcon::regular(0xE4AE);
    // The vehicle faces the same way in both layouts, as it stands for a thing and not for a
    // direction.
    static constexpr TvIcon truck = TvIcon::regular(0xE4B4);
    static constexpr TvIcon user = TvIcon::regular(0xE4C2);
    static constexpr TvIcon userGear = TvIcon::regular(0xE4CC);
    static constexpr TvIcon userPlus = TvIcon::regular(0xE4D0);
    static constexpr TvIcon userSwitch = TvIcon::regular(0xE756);
    static constexpr TvIcon users = TvIcon::regular(0xE4D6);
    static constexpr TvIcon wallet = TvIcon::regular(0xE68A);
    static constexpr TvIcon warning = TvIcon::regular(0xE4E0);
    static constexpr TvIcon warningCircle = TvIcon::regular(0xE4E2);
    static constexpr TvIcon whatsappLogo = TvIcon::regular(0xE5D0);
    static constexpr TvIcon wifiHigh = TvIcon::regular(0xE4EA);
    static constexpr TvIcon wifiSlash = TvIcon::regular(0xE4F2);
    static constexpr TvIcon wrench = TvIcon::regular(0xE5D4);
    // The bare cross; xCircle is a separate glyph with the ring drawn in, so it needs no circle
    // painted around it.
    static constexpr TvIcon x = TvIcon::regular(0xE4F6);
    static constexpr TvIcon xCircle = TvIcon::regular(0xE4F8);
    static constexpr TvIcon bellSlash = TvIcon::regular(0xE0D4);
    // Two ticks in one glyph, in the regular weight, unlike the bold single tick of the check box.
    // As a check mark it is not mirrored.
    static constexpr TvIcon checks = TvIcon::regular(0xE53A);
    static constexpr TvIcon gift = TvIcon::regular(0xE276);
    static constexpr TvIcon hammer = TvIcon::regular(0xE80E);

    // The spec fields' icons of the store card, beside those above.
    static constexpr TvIcon batteryCharging = TvIcon::regular(0xE0BA);
    // These are ordinary members of the catalogue, and the grouping has no effect on how they are
    // drawn. An icon already listed above is reused from there, since a second member of the same
    // name would not compile.
    static constexpr TvIcon bluetooth = TvIcon::regular(0xE0DA);
    static constexpr TvIcon deviceMobileCamera = TvIcon::regular(0xE1E2);
    static constexpr TvIcon engine = TvIcon::regular(0xEA80);
    static constexpr TvIcon gasPump = TvIcon::regular(0xE768);
    static constexpr TvIcon memory = TvIcon::regular(0xE9C4);
    static constexpr TvIcon microphone = TvIcon::regular(0xE326);
    static constexpr TvIcon palette = TvIcon::regular(0xE6C8);
    static constexpr TvIcon ruler = TvIcon::regular(0xE6B8);
    static constexpr TvIcon scales = TvIcon::regular(0xE750);
    static constexpr TvIcon star = TvIcon::regular(0xE46A);
    static constexpr TvIcon television = TvIcon::regular(0xE754);
    // A different glyph from thermometerHot above, with its own code point.
    static constexpr TvIcon thermometer = TvIcon::regular(0xE5C6);
    static constexpr TvIcon videoCamera = TvIcon::regular(0xE4DA);
    static constexpr TvIcon watch = TvIcon::regular(0xE4E6);

    // The saved links' categories and services, beside those above.
    static constexpr TvIcon circuitry = TvIcon::regular(0xE9C2);
    static constexpr TvIcon dotsThreeCircle = TvIcon::regular(0xE200);
    static constexpr TvIcon facebookLogo = TvIcon::regular(0xE226);
    static constexpr TvIcon instagramLogo = TvIcon::regular(0xE2D0);
    // The filled half stays on the side the font gives it, in right to left too, because the icon
    // is not directed.
    static constexpr TvIcon starHalf = TvIcon::regular(0xE70A);
    static constexpr TvIcon usersThree = TvIcon::regular(0xE68E);
    static constexpr TvIcon youtubeLogo = TvIcon::regular(0xE4FC);

    // The icon of a repair status code; an unknown or empty code gets the "pending" icon.
    static TvIcon status(const QString& code);
};
