#!/usr/bin/env bash
# A soak of random input: on the menus and in each of the three modes, a few
# thousand random taps, swipes, back keys, typed words and throws, from fixed
# seeds. The game must come through without a crash and without writing a
# single error line (a missing object, a failed hook, a bad index).
source "$(dirname "$0")/launch.bash"

# make_script SEED START_MODE (none | TimeTrialBtn | EndlessBtn | PracticeBtn)
make_script() {
    python3 - "$1" "$2" <<'EOF'
import random, sys
seed, mode = int(sys.argv[1]), sys.argv[2]
rng = random.Random(seed)
W, H = 540, 960  # the headless screen
out = ["wait 5"]
if mode != "none":
    out += [f"tap Canvas/AllParent/MainMenu/{mode}", "wait 1.5",
            "tap Canvas/AllParent/EnterName/NamePlayerBtn0", "wait 0.8", "type soak",
            "tap Canvas/AllParent/Keyboard/BG/Parent/3/BtnDone", "wait 0.8",
            "tap Canvas/AllParent/EnterName/StartGameBtn", "wait 2"]
for _ in range(2500):
    r = rng.random()
    if r < 0.35:
        x, y = rng.randrange(W), rng.randrange(H)
        out += [f"down {x} {y}", "frames 1", f"up {x} {y}", f"frames {rng.randint(1, 20)}"]
    elif r < 0.7:
        out += [f"swipe {rng.randrange(W)} {rng.randrange(H // 3)} {rng.randrange(W)} {rng.randrange(H)} "
                f"{rng.uniform(0.05, 0.5):.2f}", f"frames {rng.randint(1, 30)}"]
    elif r < 0.74:
        out += ["key escape", "frames 5"]
    elif r < 0.78:
        out += ["type " + rng.choice(["abc", "hello world", "x", "12"]), "frames 2"]
    elif r < 0.93:
        out += [f"throw {rng.randrange(5)} {rng.randint(-200, 200)}", f"frames {rng.randint(1, 60)}"]
    else:
        out.append(f"wait {rng.uniform(0.5, 3):.1f}")
print("\n".join(out))
EOF
}

seed=1
for mode in none TimeTrialBtn EndlessBtn PracticeBtn; do
    if ! launch "$offline" "$work/data$seed" "$(make_script "$seed" "$mode")" "$seed" 2>/dev/null; then
        echo "soak $mode (seed $seed): the run failed" >&2
        tail -20 "$work/out.txt" >&2
        exit 1
    fi
    if grep -q '^error: ' "$work/out.txt"; then
        echo "soak $mode (seed $seed) wrote errors:" >&2
        grep '^error: ' "$work/out.txt" | sort | uniq -c >&2
        exit 1
    fi
    seed=$((seed + 1))
done
