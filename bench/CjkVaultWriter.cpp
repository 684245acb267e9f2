/*
 * Generates Markdown notes by drawing words from a ranked vocabulary, so that a few words are
 * frequent and a long tail is rare. A table entry per language supplies real words, particles,
 * punctuation and a function for made-up words. The writer builds one vocabulary per language,
 * then cycles through the languages note by note, composing words into sentences and sentences
 * into paragraphs. One random generator is passed by reference through these steps, so adding,
 * dropping or reordering a draw changes the text that follows.
 */
#include "CjkVaultWriter.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <random>
#include <vector>

namespace {

struct Language {
    QString folder;
    // The first ten also serve as tags in note(), so a list needs at least ten.
    QStringList words; // real words, placed among the common ones of the vocabulary
    QStringList particles; // joined to the word before them
    QString wordGap; // between words: Chinese and Japanese have none
    QString pause;
    QString sentenceEnd;
    QString (*madeUpWord)(std::mt19937 &random);
};

QString charactersFrom(std::mt19937 &random, char32_t first, char32_t last, int count)
{
    // Both ends are included.
    std::uniform_int_distribution<unsigned> pick(first, last);
    QString text;
    for (int i = 0; i < count; ++i) {
        const char32_t character = pick(random);
        text += QString::fromUcs4(&character, 1);
    }
    return text;
}

QString madeUpChinese(std::mt19937 &random)
{
    // Roll 0 gives one character, 1 to 7 give two and 8 or 9 give three: 10, 70 and 20 percent.
    const unsigned roll = random() % 10;
    return charactersFrom(random, 0x4E00, 0x9FA5, roll == 0 ? 1 : roll < 8 ? 2 : 3);
}

QString madeUpJapanese(std::mt19937 &random)
{
    // Half the words are two ideographs, a quarter three to five katakana and a quarter two to
    // four hiragana.
    const unsigned roll = random() % 4;
    if (roll < 2)
        return charactersFrom(random, 0x4E00, 0x9FA5, 2);
    if (roll == 2)
        return charactersFrom(random, 0x30A1, 0x30F6, 3 + int(random() % 3));
    return charactersFrom(random, 0x3041, 0x3093, 2 + int(random() % 3));
}

QString madeUpKorean(std::mt19937 &random)
{
    return charactersFrom(random, 0xAC00, 0xD7A3, 2 + int(random() % 2));
}

QStringList split(const char *words)
{
    return QString::fromUtf8(words).split(u' ', Qt::SkipEmptyParts);
}

const std::vector<Language> &languages()
{
    static const std::vector<Language> table {
        {QStringLiteral("中文"),
            split("我们 笔记 会议 记录 项目 今天 工作 问题 时间 计划 软件 数据库 搜索 文件 标签 明天 学习 方法 "
                  "系统 用户 设计 测试 团队 报告 文档 想法 需要 已经 可以 因为 所以 但是 如果 应该 完成 讨论 "
                  "客户 产品 版本 功能 性能 索引 服务器 网络 安全 备份 目录 链接 图片 日程 预算 会计 旅行 "
                  "读书 健康 家庭 朋友 城市 北京 上海 深圳 杭州 研究 实验 结果 分析 总结"),
            split("的 了 在 和 也 都 就"), QString(), QStringLiteral("，"), QStringLiteral("。"), madeUpChinese},
        {QStringLiteral("日本語"),
            split("会議 資料 予定 東京 確認 問題 作成 データベース 検索 ノート 使い方 プロジェクト 議事録 "
                  "今日 明日 仕事 勉強 方法 システム ユーザー 設計 テスト チーム 報告 文書 アイデア 必要 "
                  "完了 相談 顧客 製品 機能 性能 索引 サーバー ネットワーク 安全 バックアップ フォルダ リンク "
                  "画像 日程 予算 旅行 読書 健康 家族 友達 大阪 京都 研究 実験 結果 分析 まとめ 書く 読む "
                  "考える 始める 終わる 新しい 大切 簡単"),
            split("は が を に で と の も から まで"), QString(), QStringLiteral("、"), QStringLiteral("。"),
            madeUpJapanese},
        {QStringLiteral("한국어"),
            split("노트 회의 프로젝트 계획 검색 데이터베이스 문서 일정 확인 오늘 내일 작업 공부 방법 시스템 "
                  "사용자 설계 테스트 팀 보고서 아이디어 필요 완료 상담 고객 제품 기능 성능 색인 서버 "
                  "네트워크 보안 백업 폴더 링크 이미지 예산 여행 독서 건강 가족 친구 서울 부산 연구 실험 "
                  "결과 분석 정리 기록 시간 문제 질문 답변 준비 발표 자료 회사 학교"),
            split("를 을 는 은 가 이 에서 의 와 도 로"), QStringLiteral(" "), QStringLiteral(","), QStringLiteral(". "),
            madeUpKorean},
    };
    return table;
}

const QStringList &latinWords()
{
    static const QStringList words = split("Qt SQLite API v2 C++ Linux GitHub PDF Markdown OK");
    return words;
}

// As large as the Latin vocabulary of the generated vaults, with the real words among its common
// ones: every tenth rank from the tenth, so that each is an ordinary word, in a few notes out of ten.
QStringList vocabularyOf(const Language &language, std::mt19937 &random)
{
    const qsizetype size = 20000;
    QStringList vocabulary;
    // Starting with the real words keeps a made-up one from repeating them, which would give that
    // word a second rank.
    QSet<QString> seen(language.words.cbegin(), language.words.cend());
    while (vocabulary.size() < size - language.words.size()) {
        const QString word = language.madeUpWord(random);
        if (!seen.contains(word)) {
            seen.insert(word);
            vocabulary.append(word);
        }
    }
    // Going upwards, an insertion never shifts a word already placed: the third goes to index 30
    // and stays there. The loop brings the list to exactly 20000 entries.
    for (qsizetype i = 0; i < language.words.size(); ++i)
        vocabulary.insert(10 + 10 * i, language.words.at(i));
    return vocabulary;
}

// Index i weighs 1 / (i + 1), unnormalised, as the distribution divides by the sum. For 20000
// words that sum is about 10.5, so index 0 gets some 9.5 percent of the draws and index 10, the
// first real word, about 0.9.
std::vector<double> zipfWeights(qsizetype count)
{
    std::vector<double> weights;
    for (qsizetype i = 0; i < count; ++i)
        weights.push_back(1.0 / double(i + 1));
    return weights;
}

// Holds only references, so the language, vocabulary, distribution and generator must outlive it.
class NoteText {
public:
    NoteText(const Language &language, const QStringList &vocabulary, std::discrete_distribution<int> &pick,
        std::mt19937 &random)
        : m_language(language)
        , m_vocabulary(vocabulary)
        , m_pick(pick)
        , m_random(random)
    {
    }

    QString word()
    {
        QString text = m_vocabulary.at(m_pick(m_random));
        // Testing for an empty list first avoids a remainder by zero.
        if (!m_language.particles.isEmpty() && chance(0.5))
            text += m_language.particles.at(int(m_random() % unsigned(m_language.particles.size())));
        return text;
    }

    QString sentence()
    {
        const int count = 6 + int(m_random() % 9);
        QString text;
        for (int i = 0; i < count; ++i) {
            // A sentence has 6 to 14 words, so a pause falls before the sixth and, if there is
            // one, the eleventh.
            if (i > 0)
                text += i % 5 == 0 ? m_language.pause + m_language.wordGap : m_language.wordGap;
            text += chance(0.03) ? latinWords().at(int(m_random() % unsigned(latinWords().size()))) : word();
        }
        return text + m_language.sentenceEnd;
    }

    QString note(const QString &title)
    {
        QString text = QStringLiteral("# ") + title + QStringLiteral("\n\n");
        const int paragraphs = 3 + int(m_random() % 6);
        for (int p = 0; p < paragraphs; ++p) {
            const int sentences = 4 + int(m_random() % 5);
            for (int s = 0; s < sentences; ++s)
                text += sentence();
            text += QStringLiteral("\n\n");
        }
        // About three notes in ten end with a tag line.
        if (chance(0.3))
            text += QStringLiteral("#") + m_language.words.at(int(m_random() % 10)) + u'\n';
        return text;
    }

private:
    bool chance(double probability) { return std::uniform_real_distribution<double>(0, 1)(m_random) < probability; }

    const Language &m_language;
    const QStringList &m_vocabulary;
    std::discrete_distribution<int> &m_pick;
    std::mt19937 &m_random;
};

} // namespace

int CjkVaultWriter::write(const QString &folder, int notes, unsigned seed)
{
    // The vocabularies are drawn before the first note, so the note count doesn't affect them:
    // with the same seed, a longer run begins with the notes of a shorter one.
    std::mt19937 random(seed);
    std::vector<QStringList> vocabularies;
    for (const Language &language : languages())
        vocabularies.push_back(vocabularyOf(language, random));
    // One distribution serves all languages, which works because their vocabularies are equally
    // long; a shorter one could be indexed past its end.
    const std::vector<double> weights = zipfWeights(vocabularies.front().size());
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    int written = 0;
    for (int i = 0; i < notes; ++i) {
        const size_t which = size_t(i) % languages().size();
        const Language &language = languages().at(which);
        NoteText text(language, vocabularies.at(which), pick, random);
        // The number keeps titles, and so file names, distinct within a run even when the same
        // words are drawn twice.
        const QString title = text.word() + text.word() + QStringLiteral(" %1").arg(i);
        const QDir dir(QDir(folder).filePath(language.folder));
        // Succeeds too when the folder exists. A failure here or below ends the run, and the
        // caller sees it as a count lower than it asked for.
        if (!dir.mkpath(QStringLiteral(".")))
            return written;
        QFile file(dir.filePath(title + QStringLiteral(".md")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.note(title).toUtf8()) < 0)
            return written;
        ++written;
    }
    return written;
}
