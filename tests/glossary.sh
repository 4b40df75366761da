#!/usr/bin/env bash
# Every pinyin word in an identifier of game/ has a row in GLOSSARY.md.
#
# The rule: each identifier in game/*.cpp and game/*.h (comments, strings and numbers left
# out) is cut into parts at underscores, digits and camelCase humps ("addGengDuo_1ceng" is
# add, geng, duo, ceng). A part is pinyin-shaped when it is spelt entirely out of the
# Mandarin syllables listed below ("guo", "qiaokeli"; not "view", "batter"). Consecutive
# pinyin-shaped parts form one run ("ShuiGuo" is the run shui, guo). Some English words
# are pinyin-shaped too ("make" is ma+ke, "name" is na+me): those are listed in ENGLISH.
# A run must be covered, left to right, by groups of whole parts that are either a
# glossary word ("shui"+"guo" makes "shuiguo") or one English part; a run of English
# parts only is plain English. A part that is in neither list fails the test, naming the
# identifier and its file: give the word a row in GLOSSARY.md, or, if it is English that
# happens to be spelt like pinyin, add it to ENGLISH here.
#
# The glossary's words are the first cells of its table rows, written `word`.
set -u
root="${CONE_SOURCE_DIR:-$(cd "$(dirname "$0")/.." && pwd)}"
python3 - "$root" <<'PY'
import functools, os, re, sys

root = sys.argv[1]

SYLLABLES = set("""
a ai an ang ao ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu
ca cai can cang cao ce cen ceng cha chai chan chang chao che chen cheng chi chong chou chu
chua chuai chuan chuang chui chun chuo ci cong cou cu cuan cui cun cuo da dai dan dang dao
de dei den deng di dia dian diao die ding diu dong dou du duan dui dun duo e ei en eng er
fa fan fang fei fen feng fo fou fu ga gai gan gang gao ge gei gen geng gong gou gu gua guai
guan guang gui gun guo ha hai han hang hao he hei hen heng hong hou hu hua huai huan huang
hui hun huo ji jia jian jiang jiao jie jin jing jiong jiu ju juan jue jun ka kai kan kang
kao ke kei ken keng kong kou ku kua kuai kuan kuang kui kun kuo la lai lan lang lao le lei
leng li lia lian liang liao lie lin ling liu long lou lu luan lue lun luo lv lve ma mai man
mang mao me mei men meng mi mian miao mie min ming miu mo mou mu na nai nan nang nao ne nei
nen neng ni nian niang niao nie nin ning niu nong nou nu nuan nue nuo nv nve o ou pa pai
pan pang pao pei pen peng pi pian piao pie pin ping po pou pu qi qia qian qiang qiao qie qin
qing qiong qiu qu quan que qun ran rang rao re ren reng ri rong rou ru rua ruan rui run ruo
sa sai san sang sao se sen seng sha shai shan shang shao she shei shen sheng shi shou shu
shua shuai shuan shuang shui shun shuo si song sou su suan sui sun suo ta tai tan tang tao
te teng ti tian tiao tie ting tong tou tu tuan tui tun tuo wa wai wan wang wei wen weng wo
wu xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue xun ya yan yang yao ye yi yin
ying yo yong you yu yuan yue yun za zai zan zang zao ze zei zen zeng zha zhai zhan zhang
zhao zhe zhei zhen zheng zhi zhong zhou zhu zhua zhuai zhuan zhuang zhui zhun zhuo zi zong
zou zu zuan zui zun zuo
""".split())

# English words of game/ that are spelt out of the syllables above.
ENGLISH = set("""
a angle animate area bake base bite cache candidate case chance change cheer data delegate
delete e ease eating erase eye face fade game gate here landing language line long machine made make
menu min mode more mute name one open page pending piece release rename resume run running
seen sequence share side size take time timeline
""".split())

# Not English, not pinyin: "selece" is how the two selection dialogs' class names spell
# "select"; the names are kept as they are.
ENGLISH |= {"selece"}


@functools.lru_cache(maxsize=None)
def pinyin_shaped(word):
    return word == "" or any(word[:n] in SYLLABLES and pinyin_shaped(word[n:])
                             for n in range(1, min(6, len(word)) + 1))


def glossary_words():
    words = set()
    with open(os.path.join(root, "GLOSSARY.md"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"\|\s*`([a-z]+)`\s*\|", line)
            if m:
                words.add(m.group(1))
    return words


LITERALS = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"'
                      r"|'(?:\\.|[^'\\\n])*'", re.S)


def identifiers(path):
    with open(path, encoding="utf-8") as f:
        code = LITERALS.sub(" ", f.read())
    return {token for token in re.findall(r"\w+", code) if not token[0].isdigit()}


def parts(identifier):
    return [p.lower() for chunk in re.split(r"[_\d]+", identifier)
            for p in re.findall(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+", chunk)]


def runs(identifier):
    run = []
    for part in parts(identifier) + [""]:
        if part and pinyin_shaped(part):
            run.append(part)
        elif run:
            yield run
            run = []


def covered(run, glossary):
    @functools.lru_cache(maxsize=None)
    def from_part(i):
        if i == len(run):
            return True
        if run[i] in ENGLISH and from_part(i + 1):
            return True
        return any("".join(run[i:j]) in glossary and from_part(j)
                   for j in range(i + 1, len(run) + 1))
    return from_part(0)


glossary = glossary_words()
if len(glossary) < 20:
    print(f"FAIL: GLOSSARY.md has only {len(glossary)} words in its table")
    sys.exit(1)
failures = []
for folder, _, files in os.walk(os.path.join(root, "game")):
    for name in sorted(files):
        if not name.endswith((".cpp", ".h")):
            continue
        path = os.path.join(folder, name)
        for identifier in sorted(identifiers(path)):
            for run in runs(identifier):
                if all(p in ENGLISH for p in run) or covered(run, glossary):
                    continue
                failures.append(f"{os.path.relpath(path, root)}: {identifier}: "
                                f"no glossary word covers \"{''.join(run)}\" ({'+'.join(run)})")
for line in sorted(set(failures)):
    print("FAIL:", line)
if failures:
    print("Give each pinyin word a row in GLOSSARY.md (or, for an English word spelt like"
          " pinyin, add it to ENGLISH in tests/glossary.sh).")
    sys.exit(1)
PY
