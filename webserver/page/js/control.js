// The operator's page: the clock's state and the buttons that change it. The control token is
// read from the address's fragment (/control#t=...), which the browser never sends.

import { apply, startLink } from "./control-link.js";
import {
    currentStatus, showAnswer, showReached, showRefusal, takeStatus, tick,
} from "./control-board.js";

const kMissing = "トークンがありません";
const kWrong = "トークンが違います";

const token = new URLSearchParams(location.hash.slice(1)).get("t") || "";

function field(id) {
    return document.getElementById(id);
}

// Each button's options, read when it is pressed.
const kButtons = {
    startNow: () => ["--start", "now"],
    stopResume: () => (currentStatus() && currentStatus().stopped ? ["--resume"] : ["--stop"]),
    minusMinute: () => ["--add-minutes", "-1"],
    plusMinute: () => ["--add-minutes", "1"],
    previous: () => ["--previous"],
    next: () => ["--next"],
    showMessage: () => {
        const text = field("messageText").value;
        return text ? ["--message", text, ...(field("flash").checked ? ["--flash"] : [])] : null;
    },
    clearMessage: () => ["--clear-message"],
    openAudience: () => ["--audience"],
    closeAudience: () => ["--close-audience"],
};

async function press(options) {
    if (!options) {
        return;
    }
    const result = await apply(options);
    if (result.error) {
        showAnswer(`できませんでした: ${result.error}`);
    } else if (result.ok) {
        showAnswer("");
    }
}

function refuse() {
    showRefusal(token ? kWrong : kMissing);
}

if (!token) {
    refuse();
} else {
    for (const [id, options] of Object.entries(kButtons)) {
        field(id).addEventListener("click", () => press(options()));
    }
    field("messageText").addEventListener("keydown", (event) => {
        if (event.key === "Enter" && !event.isComposing) {
            press(kButtons.showMessage());
        }
    });
    document.addEventListener("visibilitychange", () => {
        if (!document.hidden) {
            tick();
        }
    });
    startLink(token, {
        status: takeStatus,
        refused: refuse,
        reached: showReached,
        learnt: tick,
    });
}
